#include "gui/framework/fonts.h"
#include "gui/framework/text_label.h"
#include "gui/raster/typeface.h"
#include "tests/gui/gui_fixture.h"

namespace {

using raster::IntRect;

class TextTest : public GuiTest {
protected:
    TextTest() {
        view->SetSize(200, 100);
        view->SetForegroundColor(raster::kWhite);
    }

    IntRect Show(std::u16string_view text) {
        label->SetLabelText(text);
        Pass();
        return InkOf({0, 0, 300, 200});
    }

    CTextLabel* label = Create<CTextLabel>(PageArea());
    CView* view = label->GetView();
};

TEST_F(TextTest, LinesBreakAtWordsOrCharacters) {
    const raster::Paint paint{.textSize = 14};
    const struct {
        std::u16string_view text, fits;
        size_t byWords, byCharacters;
    } cases[] = {
        {u"one two", u"one t", 4, 5},       {u"one   two", u"one", 6, 3},
        {u"unbreakable", u"unbr", 4, 4},    {u"W", u"", 1, 1},
        {u"a\nb", u"wide enough", 2, 3},    {u"fits", u"fits", 4, 4},
        {u"a 日本語です", u"a 日本", 4, 4},
    };
    for (const auto& [text, fits, byWords, byCharacters] : cases) {
        const int width = MeasureText(fits, paint);
        EXPECT_EQ(LineBreak(text, paint, width), byWords) << platform::ToUtf8(text);
        EXPECT_EQ(CountFitting(text, paint, width), byCharacters) << platform::ToUtf8(text);
    }
}

TEST_F(TextTest, EscapesColorWhatFollowsAndNeverShow) {
    const std::pair<std::u16string_view, uint32_t> cases[] = {
        {u"\x1B[1;31;40mI", 0xFF0037},        {u"\x1B[31;40mI", 0xFFFFFF}, {u"\\x1b[;37;mI", 0x9E9E9E},
        {u"\x1B[;31;m\x1B[;44;mI", 0xFFFF10}, {u"\x1B[;46;mI", 0x000000},
    };
    label->SetFontSize(80);
    for (const auto& [text, color] : cases) {
        const IntRect ink = Show(text);
        EXPECT_EQ(label->GetText(), u"I");
        EXPECT_EQ(PixelAt(ink.left + ink.Width() / 2, ink.top + ink.Height() / 2), color);
    }
}

// An escape has at most eight characters between its "[" and its "m"; one whose "m" lies further on is text.
TEST_F(TextTest, AnEscapeWithoutANearEndIsShownAsText) {
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"A\x1B[no colour here, just words m B", u"A\x1B[no colour here, just words m B"},
        {u"\x1B[;31;4000mI", u"I"},
        {u"\x1B[;31;40000mI", u"\x1B[;31;40000mI"},
        {u"\\x1b[far away m", u"\\x1b[far away m"},
    };
    for (const auto& [text, shown] : cases) {
        Show(text);
        EXPECT_EQ(label->GetText(), shown) << platform::ToUtf8(text);
    }
}

TEST_F(TextTest, TextIsAlignedLineByLine) {
    label->SetHAlign(Align::Center);
    IntRect ink = Show(u"HIGH\nH");
    EXPECT_NEAR(ink.left + ink.right, 200, 2);
    EXPECT_NEAR(ink.top + ink.bottom, 100, 2);

    label->SetHAlign(Align::End);
    label->SetVAlign(Align::End);
    ink = Show(u"H");
    EXPECT_NEAR(ink.right, 200, 3);
    EXPECT_NEAR(ink.bottom, 95, 1);
    EXPECT_TRUE(Show(u"").IsEmpty());
}

TEST_F(TextTest, AFittedLabelShowsAllOfItsCopyOfTheText) {
    view->SetAutoSize(true);
    label->SetPadding(4, 2);
    const IntRect ink = Show(std::u16string{u"Quietly jumping Åsa"});
    EXPECT_EQ(view->GetWidth(), label->MeasureText(label->GetText()) + 8);
    EXPECT_EQ(view->GetHeight(), 22 + 8);
    EXPECT_EQ(label->GetTextBox().GetLines().size(), 1u);
    EXPECT_TRUE(view->GetScreenRect().Grown(-1).Contains(ink));

    view->SetDrawShadow(true);
    label->SetShadow(4, 0xFFFF0000);
    EXPECT_GT(Show(label->GetText()).right, ink.right + 1);
}

TEST_F(TextTest, ALabelPreparedWhileHiddenShowsWhatAnUnpreparedOneShows) {
    // Wrapped, right-aligned, coloured and shadowed: each of these paints from what the label keeps.
    const std::u16string_view text = u"Prepared ahead \x1b[31mof time\x1b[0m, shown 1.230V later";
    const auto setUp = [&](CTextLabel& shown) {
        shown.SetMultiLine(true);
        shown.SetWordWrap(true);
        shown.SetHAlign(Align::End);
        shown.GetView()->SetDrawShadow(true);
        shown.SetShadow(3, 0xFF0000FF);
    };
    setUp(*label);
    Show(text);
    const platform::Picture unprepared = platform::Screen();
    view->SetVisible(false);

    CTextLabel* twin = Create<CTextLabel>(PageArea());
    twin->GetView()->SetSize(200, 100);
    twin->GetView()->SetForegroundColor(raster::kWhite);
    setUp(*twin);
    twin->SetLabelText(text);
    twin->GetView()->SetVisible(false);
    Pass();
    twin->GetView()->PrepareSubtreeToPaint();
    EXPECT_EQ(twin->GetView()->GetWidth(), 200);
    twin->GetView()->SetVisible(true);
    Pass();
    EXPECT_TRUE(platform::Screen() == unprepared);
}

TEST_F(TextTest, ATallBoxDrawsOnPastTheRecordedLines) {
    std::u16string text;
    for (int i = 0; i < 70; ++i) text += u"x\n";
    view->SetAutoHeight(true);
    label->SetFontSize(6);
    Show(text);
    EXPECT_EQ(view->GetHeight(), 70 * 10 + 4);
    EXPECT_GT(InkOf({0, 0, 20, 768}).bottom, 690);
    EXPECT_EQ(label->GetTextBox().GetLines().size(), 50u);
}

TEST_F(TextTest, TheCaretFindsItsLineAndItsNearestBoundary) {
    label->SetVAlign(Align::Start);
    label->SetCaretOn(true);
    EXPECT_EQ(Show(u""), IntRect::At(0, 1, 1, 16));
    label->SetCaretIndex(2);
    EXPECT_EQ(Show(u" \n"), IntRect::At(0, 23, 1, 16));

    Show(u"first\nmmmm");
    const CTextBox& box = label->GetTextBox();
    const int two = label->MeasureText(u"mm");
    EXPECT_EQ(box.CaretIndexAtX(1, two + 3), 8u);
    EXPECT_EQ(box.CaretIndexAtX(1, two - 3), 8u);
    EXPECT_EQ(box.CaretIndexAtX(0, 999), 5u);
    EXPECT_EQ(box.CaretIndexForLineMove(LineMove::Up, 1, two + 3), 9u);
    EXPECT_EQ(box.CaretIndexForLineMove(LineMove::Down, 1, two + 3), 8u);
}

TEST_F(TextTest, TheTooltipKeepsAMarginAroundItsText) {
    CTooltip* tooltip = GetRootComponent().GetTooltip();
    tooltip->GetView()->SetPosition(50, 60);
    tooltip->SetTooltipText(u"two\nlines");
    const IntRect text = tooltip->GetLabel()->GetView()->GetScreenRect();
    EXPECT_EQ(text.Height(), 2 * 16 + 4);
    EXPECT_EQ(text.Grown(3), tooltip->GetView()->GetScreenRect());
}

TEST_F(TextTest, FontsFallBackOnEachOtherAndOnTheBuiltInOne) {
    const auto advance = [](const EFI_GUID& font, char32_t character) {
        return FindTypeface(font).FindGlyph(character, 20).advance;
    };
    EXPECT_GT(advance(kStrongFont, U'n'), advance(kRegularFont, U'n'));
    EXPECT_EQ(advance(kStrongFont, U'。'), 20 * raster::kFixedOne);
    EXPECT_EQ(&FindTypeface(EFI_GUID{}), &FindTypeface(kRegularFont));

    const IntRect ink = Show(u"Привет");
    ReleaseGuiFonts();
    EXPECT_EQ(Show(u"Привет"), ink);
}

TEST(Fonts, ACorruptFileIsLeftOut) {
    platform::PowerOn();
    platform::AddVolume({{kRegularFont, EFI_FV_FILETYPE_FREEFORM, {{EFI_SECTION_RAW, Bytes(500, 1)}}}});
    LoadGuiFonts();
    EXPECT_EQ(&FindTypeface(kRegularFont), &raster::Typeface::Default());
}

}  // namespace
