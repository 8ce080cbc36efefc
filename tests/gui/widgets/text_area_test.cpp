#include "gui/widgets/text_area.h"

#include "frontend/pages/page_manager.h"
#include "tests/gui/widgets/widget_fixture.h"

namespace {

namespace keys = platform::keys;

class TextAreaTest : public WidgetTest {
protected:
    TextAreaTest() { Focus(area); }

    std::string Text() const { return TextOf(area->GetLabel()); }

    CTextArea* area = AddControl<CTextArea>(page, {Box(100, 100, 400, 440)}, ItemClass::Text,
                                            WidgetValue::OfText(u"one"), TextLimits{0, 16});
};

TEST_F(TextAreaTest, EditsAtTheCaretUpToTheMaximumAndKeepsTheTextOnLeaving) {
    Press({keys::kUp, keys::kLeft, keys::kBackspace, keys::kRight, keys::kRight, keys::kEnter, keys::kEsc});
    Type(u"no");
    Press({keys::kUp, u'!', keys::kDown, keys::kDown, keys::kBackspace});
    EXPECT_EQ(Text(), "on!\nne");
    EXPECT_EQ(area->GetValue().Text(), u"one");

    Type(u" more than fits");
    GetFocusChain().Unfocus(area->GetView());
    EXPECT_EQ(area->GetValue().Text(), u"on!\nn more thane");
    EXPECT_FALSE(area->OnKey(KeyActionCode::Tab));
}

TEST_F(TextAreaTest, AClickPlacesTheCaret) {
    area->SetValue(WidgetValue::OfText(u"first\nsecond"));
    Click(100 + 15 + area->GetLabel().MeasureText(u"sec"), 160);
    Type(u"1");
    Click(120, 400);
    Type(u"2");
    EXPECT_EQ(Text(), "first\nsec1ond2");
}

TEST_F(TextAreaTest, ATenthLineIsRefusedWithAWarning) {
    for (int i = 0; i < 8; ++i) Press(keys::kEnter);
    EXPECT_EQ(gShownPage, nullptr);
    Press(keys::kEnter);
    EXPECT_EQ(Text(), std::string(8, '\n') + "one");
    EXPECT_NE(gShownPage, nullptr);
}

}  // namespace
