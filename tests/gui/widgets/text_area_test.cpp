/*
 * Types, clicks and presses keys in a multi-line text area, and compares the text on show with the
 * value that the widget hands over. The two differ while editing goes on, since the value changes
 * when the focus leaves. The tests on the line limit also follow the warning page, from its
 * appearance to its answer.
 */
#include "gui/widgets/text_area.h"

#include "frontend/pages/page_manager.h"
#include "tests/gui/widgets/widget_fixture.h"
#include "uefi/base/text.h"

namespace {

namespace keys = platform::keys;

class TextAreaTest : public WidgetTest {
protected:
    // The area already exists here, because member initialisers run before the constructor's body.
    TextAreaTest() { Focus(area); }

    std::string Text() const { return TextOf(area->GetLabel()); }

    CTextArea* area = AddControl<CTextArea>(page, {Box(100, 100, 400, 440)}, ItemClass::Text,
                                            WidgetValue::OfText(u"one"), TextLimits{0, 16});
};

TEST_F(TextAreaTest, EditsAtTheCaretUpToTheMaximumAndKeepsTheTextOnLeaving) {
    // The caret starts before "one", so the first three keys change nothing.
    Press({keys::kUp, keys::kLeft, keys::kBackspace, keys::kRight, keys::kRight, keys::kEnter, keys::kEsc});
    Type(u"no");
    Press({keys::kUp, u'!', keys::kDown, keys::kDown, keys::kBackspace});
    EXPECT_EQ(Text(), "on!\nne");
    EXPECT_EQ(area->GetValue().Text(), u"one");

    // Six characters are there and sixteen are allowed, so ten more fit and " fits" is dropped.
    Type(u" more than fits");
    GetFocusChain().Unfocus(area->GetView());
    EXPECT_EQ(area->GetValue().Text(), u"on!\nn more thane");
    EXPECT_FALSE(area->OnKey(KeyActionCode::Tab));
}

TEST_F(TextAreaTest, AClickPlacesTheCaret) {
    area->SetValue(WidgetValue::OfText(u"first\nsecond"));
    Click(100 + 15 + area->GetLabel().MeasureText(u"sec"), 160);
    Type(u"1");
    // Far below the last line, the click puts the caret at the end of the text, whatever its x.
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

// The warning's button with that text.
const CView* ButtonOf(Str text) {
    const CView* button = nullptr;
    // Needs a shown page; the callers check gShownPage first.
    ForEachNode(*gShownPage, [&](PageNode& node) {
        if (node.kind == WidgetKind::Button && node.model.payload.textId == text) button = node.View();
    });
    return button;
}

// Without a page under the warning nothing is shown again, so the test gives the area the keyboard back, as a
// refresh of its page would.
TEST_F(TextAreaTest, EitherAnswerToTheWarningJustClosesIt) {
    const std::string refused = std::string(8, '\n') + "one";
    for (const Str answer : {Str::Ok, Str::Cancel}) {
        SCOPED_TRACE(answer == Str::Ok ? "Ok" : "Cancel");
        auto* fresh = AddControl<CTextArea>(page, {Box(100, 100, 400, 440)}, ItemClass::Text,
                                            WidgetValue::OfText(u"one"), TextLimits{0, 16});
        Focus(fresh);
        for (int i = 0; i < 9; ++i) Press(keys::kEnter);
        ASSERT_NE(gShownPage, nullptr);
        const CView* button = ButtonOf(answer);
        ASSERT_NE(button, nullptr);
        Click(button);
        EXPECT_EQ(gShownPage, nullptr);
        EXPECT_TRUE(platform::StartedImages().empty());
        EXPECT_EQ(TextOf(fresh->GetLabel()), refused);
        EXPECT_EQ(ToAscii(fresh->GetValue().Text()), refused);  // Handed over when the warning took the focus.

        fresh->RegisterFocus();
        Focus(fresh);
        Type(u"x");
        EXPECT_EQ(TextOf(fresh->GetLabel()), std::string(8, '\n') + "xone");
        // The next round puts its area in the same place, so this one has to go first.
        fresh->GetView()->Destroy();
        Pass();
    }
}

}  // namespace
