/*
 * Switches setup through its languages and measures whether the texts still fit their boxes.
 * LanguagesTest opens the language popup and picks an entry by its index, and its own tests cover
 * storing and showing the choice. TextFitTest builds on it: for each language it walks the tabs,
 * the live pages, the dialogs, the tree map, the front page panels and the dashboard. The checks
 * read the geometry of live views, so a page has to be shown and laid out before it is measured.
 * Each round must end on the advanced page, where the next one finds the language button.
 */
#include "engine/hii_strings.h"
#include "frontend/advanced/advanced_page.h"
#include "frontend/advanced/advanced_style.h"
#include "frontend/advanced/page_rows.h"
#include "frontend/advanced/tabs.h"
#include "frontend/advanced/tree_map.h"
#include "frontend/bridge/display_texts.h"
#include "frontend/bridge/engine_rows.h"
#include "frontend/dashboard/brisk_page.h"
#include "frontend/dashboard/brisk_style.h"
#include "frontend/dialogs/confirm_box.h"
#include "frontend/dialogs/dialog_style.h"
#include "frontend/dialogs/save_review.h"
#include "frontend/front_page/boot_panels.h"
#include "frontend/front_page/front_page.h"
#include "frontend/header/language_popup.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/run_time_text.h"
#include "gui/framework/deferred_updates.h"
#include "gui/framework/text_label.h"
#include "gui/widgets/button.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/list_item.h"
#include "gui/widgets/text_item.h"
#include "gui/widgets/widget.h"
#include "gui/widgets/widget_host.h"
#include "tests/frontend/setup_fixture.h"
#include "uefi/base/text.h"

using namespace std::chrono_literals;
using namespace platform::keys;

namespace {

constexpr auto kLayoutTime = 100ms;

class LanguagesTest : public SetupTest {
protected:
    void OpenPopup() {
        const CView& button = *FindNodeByClass(gAdvancedPage, AdvancedStyle::LanguageButton)->View();
        machine.Click(button.GetScreenX() + 10, button.GetScreenY() + 10);
        ASSERT_EQ(gShownPage, gLanguagePopup);
    }

    void ChooseLanguage(size_t index) {
        OpenPopup();
        // The list opens on the current language, so Home makes the index count from the top.
        machine.Press(kHome);
        for (size_t step = 0; step < index; ++step) machine.Press(kDown);
        machine.Press(kEnter);
    }
};

TEST_F(LanguagesTest, RunTimeTextIsSetInEveryLanguageAndCut) {
    LoadDriver();
    // 2000 characters go in and 1023 come out, the same in each language read back. The call
    // succeeds although it cuts the text.
    ASSERT_EQ(SetHiiStringAllLanguages(Str::HardwareMonitor, std::u16string(2000, u'%')), EFI_SUCCESS);
    for (const char* language : {"en-US", "de-DE", "ko-KR"}) {
        EXPECT_EQ(GetHiiString(gEngineHiiHandle, static_cast<uint16_t>(Str::HardwareMonitor), language),
                  std::u16string(1023, u'%'));
    }
    EXPECT_TRUE(EFI_ERROR(SetHiiStringAllLanguages(nullptr, 1, u"x")));
}

TEST_F(LanguagesTest, ChoiceIsStoredAndShownAtOnceButEscapeChangesNothing) {
    EnterSetup();
    Open("Boot");
    OpenPopup();
    machine.Press({kDown, kEsc});
    EXPECT_EQ(gCurrentLanguageCode, "en-US");

    ChooseLanguage(1);
    EXPECT_EQ(ByteReader{ReadVariable(u"PlatformLang").value()}.Ascii(), gLanguages.at(1).code);
    // The choice must leave the user on the tab that was open, here Boot.
    EXPECT_EQ(gCurrentTabPage->model.formId, 10015);
    EXPECT_FALSE(Shows("Hardware Monitor"));
    EXPECT_FALSE(Shows("Fast Boot"));

    OpenPopup();
    machine.Press({kUp, kEnter});  // The list opens on the current language.
    EXPECT_TRUE(Shows("Fast Boot"));
}

// The openers of the dialogs that NothingIsClipped measures. A new dialog is covered once it is
// added here.
constexpr void (*kDialogs[])() = {
    ConfirmSaveAndExit,   ConfirmExitWithoutSaving, ConfirmResetWithoutSaving, ConfirmSaveValues,
    ConfirmLoadPrevious,  ConfirmLoadDefaults,      ConfirmSaveUserDefaults,   ConfirmRestoreUserDefaults,
    ConfirmSaveAndReset,  ConfirmLeaveAdvancedMode, ConfirmWriteBootOrder,     ConfirmLeaveBbsMenu,
    ShowLineLimitWarning, OpenSaveReview,           OpenChangeLogPopup,
};

// Each language's texts have to fit the same boxes, at the design size and on a low screen.
class TextFitTest : public LanguagesTest, public testing::WithParamInterface<int> {
protected:
    static bool Inside(const CView& inner, const CView& outer) {
        const raster::IntRect a = inner.GetScreenRect();
        const raster::IntRect b = outer.GetScreenRect();
        // Shared edges count as inside.
        return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
    }

    // The range runs from the kana to the end of the common ideographs, scripts that may break
    // between any two characters. Hangul lies above it, so Korean words are held together like
    // Latin ones.
    static bool IsSpaceOrIdeograph(char16_t character) {
        return character <= u' ' || (character >= u'\u3041' && character <= u'\u9FFF');
    }

    // A word too long for its label's width is cut in two, which no reader takes for one word.
    static void ExpectWordsWhole(CTextLabel& label) {
        const CTextBox& text = label.GetTextBox();
        const std::u16string_view shown = text.GetShownText();
        const std::vector<CTextBox::Line>& lines = text.GetLines();
        // The last line ends with the text and needs no check. A line's end is the index after its
        // last character, so the break lies between end - 1 and end. In "Boot Option" a break at 5
        // follows the space and passes, while one at 7 would split "Option" and fail.
        for (size_t line = 0; line + 1 < lines.size(); ++line) {
            const size_t end = lines[line].end;
            // An end of 0 would make end - 1 wrap around, and one at or past the text's size has
            // no character after it.
            if (end == 0 || end >= shown.size()) continue;
            EXPECT_TRUE(IsSpaceOrIdeograph(shown[end - 1]) || IsSpaceOrIdeograph(shown[end]))
                << platform::ToUtf8(shown.substr(lines[line].start, end - lines[line].start));
        }
    }

    // The header's title is a row of texts that has to hold them all on its one line.
    static bool IsHeaderTitle(const PageNode& node) {
        return node.style == AdvancedStyle::Title || node.style == BriskStyle::Title;
    }

    // Every line as wide as the label's box at most, and no more lines than its height holds.
    static void ExpectLinesToFit(CTextLabel& label) {
        // The width check alone would miss a word cut in two, since each half fits its line.
        ExpectWordsWhole(label);
        const CTextBox& text = label.GetTextBox();
        for (const CTextBox::Line& line : text.GetLines()) {
            EXPECT_LE(label.MeasureText(text.GetShownText().substr(line.start, line.end - line.start)),
                      text.box.Width());
        }
        EXPECT_LE(text.TextHeight(), text.box.Height());
    }

    static void ExpectButtonTextToFit(const PageNode& node) {
        CTextLabel& label = node.WidgetAs<CButton>()->GetLabel();
        if (label.GetText().empty()) return;
        SCOPED_TRACE(gCurrentLanguageCode + ": " + platform::ToUtf8(label.GetText()));
        ExpectLinesToFit(label);
        EXPECT_TRUE(Inside(*label.GetView(), *node.View()));
    }

    // The mode button of the dashboard names each tuning mode in turn, the one that the arrows never reach too.
    static void ExpectEveryModeNameToFit(const PageNode& button) {
        for (const Str mode : {Str::PowerSavingMode, Str::NormalMode, Str::OptimalMode, Str::CustomizedMode}) {
            button.widget->SetValue(WidgetValue::OfText(EngineText(mode)));
            ExpectButtonTextToFit(button);
        }
        // Puts back the text that the model holds, so the checks that follow see the button as the
        // page shows it.
        button.widget->SetValue(button.model.shown);
    }

    // A closed drop-down shows its choice on one line, so that must hold any option whole; the open list's rows too.
    static void ExpectEveryOptionToFit(const PageNode& node) {
        CComboBox& box = *node.WidgetAs<CComboBox>();
        CTextLabel& label = box.GetLabel();
        // The width of the closed box's label, which each option is held against on one line. In
        // the open list an option is measured against its own row and may wrap there.
        const int width = label.GetTextBox().box.Width();
        CListBox& list = box.GetList();
        for (size_t row = 0; row < list.GetRowCount(); ++row) {
            CTextLabel& option = list.GetRow(row).GetLabel();
            SCOPED_TRACE(gCurrentLanguageCode + ": " + platform::ToUtf8(option.GetText()));
            EXPECT_LE(label.MeasureText(option.GetText()), width);
            ExpectLinesToFit(option);
        }
    }

    static void ExpectTextsToFit(PageNode& tree) {
        ForEachNode(tree, [](const PageNode& node) {
            if (!node.widget || !node.View()->IsVisible()) return;
            // Comes before the return for empty text, so the options are measured even if the box
            // shows no choice.
            if (node.kind == WidgetKind::ComboBox) ExpectEveryOptionToFit(node);
            if (node.model.shown.Text().empty()) return;
            SCOPED_TRACE(gCurrentLanguageCode + ": " + platform::ToUtf8(node.model.shown.Text()));
            if (node.kind == WidgetKind::TextItem) ExpectWordsWhole(node.WidgetAs<CTextItem>()->GetLabel());
            if (node.kind == WidgetKind::Button) ExpectButtonTextToFit(node);
            if (node.style == BriskStyle::ModeButton) ExpectEveryModeNameToFit(node);
            // The parent is read without a check, so a tree's root must show no text of its own.
            // In a horizontal list, a reading or a header title, a child that sticks out would run
            // into its neighbour or be cut.
            if (node.parent->kind == WidgetKind::HorizontalList || node.parent->style == AdvancedStyle::Reading ||
                IsHeaderTitle(*node.parent)) {
                EXPECT_TRUE(Inside(*node.View(), *node.parent->View()));
            }
        });
    }

    // Every line as wide as the label at most, and all lines within its height and within the box around it.
    static void ExpectLabelToShowAll(const PageNode& item, const CView& box) {
        if (item.kind != WidgetKind::TextItem || !item.widget || !item.View()->IsVisible()) return;
        CTextLabel& label = item.WidgetAs<CTextItem>()->GetLabel();
        if (label.GetText().empty()) return;
        SCOPED_TRACE(gCurrentLanguageCode + ": " + platform::ToUtf8(label.GetText()));
        ExpectLinesToFit(label);
        EXPECT_TRUE(Inside(*label.GetView(), box));
    }

    // A prompt may wrap, but it must end before the value column starts.
    static void ExpectRowsToFit(PageNode& page) {
        ForEachNode(page, [](PageNode& node) {
            if (node.model.code != ModelCode::Prompt || !node.widget || !node.View()->IsVisible()) return;
            ExpectLabelToShowAll(node, *node.View());
            const PageNode* value = FindNodeByCode(node.parent, ModelCode::Value);
            // A row without a value, or with a hidden or empty one, leaves the prompt nothing to
            // collide with.
            if (!value || !value->widget || !value->View()->IsVisible() || value->View()->GetScreenRect().IsEmpty())
                return;
            SCOPED_TRACE(gCurrentLanguageCode + ": " + platform::ToUtf8(node.model.shown.Text()));
            EXPECT_LE(node.View()->GetScreenRect().right, value->View()->GetScreenRect().left);
        });
    }

    // Every text of the hardware monitor shows whole inside the panel's frame.
    static void ExpectMonitorToFit() {
        const CView& frame = *FindNodeByClass(gAdvancedPage, AdvancedStyle::MonitorPanel)->View();
        ForEachNode(*FindNodeByClass(gAdvancedPage, AdvancedStyle::Monitor),
                    [&](const PageNode& node) { ExpectLabelToShowAll(node, frame); });
    }

    static void ExpectHelpLinesToFit(PageNode& page) {
        const PageNode& line = *FindNodeById(gAdvancedPage, AdvancedStyle::HelpLine);
        const CView& panel = *FindNodeById(gAdvancedPage, AdvancedStyle::HelpPanel)->View();
        ForEachNode(page, [&](PageNode& node) {
            if (node.model.code != ModelCode::Row || !node.model.control) return;
            // All rows share one help line, so each help text is put into it in turn and measured
            // there. The line belongs to the advanced page, not to the tab passed in, and is
            // emptied again after the walk.
            ShowHelpLine(ControlHelpText(node.model));
            ExpectLabelToShowAll(line, panel);
        });
        ShowHelpLine({});
    }

    // The page in front is a dialog: each of its texts stays on its band.
    static void ExpectDialogToFit() {
        const PageNode* band = FindNodeByClass(gShownPage, DialogStyle::Band);
        // The save review and the change log may use the other kind of band, so the search has a
        // second try before it fails.
        if (!band) band = FindNodeByClass(gShownPage, DialogStyle::ReviewBand);
        ASSERT_NE(band, nullptr);
        ForEachNode(*gShownPage, [&](const PageNode& node) { ExpectLabelToShowAll(node, *band->View()); });
        ExpectTextsToFit(*gShownPage);
    }
};

TEST_P(TextFitTest, NothingIsClipped) {
    // The modes have to be set before setup starts and lays out its pages. The parameter is the
    // height of the 1024 pixel wide mode.
    platform::SetDisplayModes({{800, 600}, {1024, GetParam()}});
    EnterSetup();
    machine.RunFor(3s);
    for (size_t language = 0; language < gLanguages.size(); ++language) {
        // Needs the advanced page in front, because it clicks the button there.
        ChooseLanguage(language);
        ExpectTextsToFit(*gAdvancedPage);
        ExpectMonitorToFit();
        for (const PageRecord* tab : TopLevelPages()) {
            ShowAdvancedPageOnTab(tab->formId);
            // Gives the new tab time to lay out, as its rows are measured right after.
            machine.RunFor(kLayoutTime);
            ExpectRowsToFit(*gCurrentTabPage);
            ExpectHelpLinesToFit(*gCurrentTabPage);
        }
        // The drop-downs and buttons of every page, those below the tabs too.
        for (const PageRecord& page : gPageList) {
            if (!page.IsLive()) continue;
            SwitchToTab(page.number);
            machine.RunFor(kLayoutTime);
            // The switch may not end on the page asked for, and then there is nothing of that page
            // to measure.
            if (gCurrentTabPage && gCurrentTabPage->model.pageNumber == page.number) ExpectTextsToFit(*gCurrentTabPage);
        }
        for (void (*open)() : kDialogs) {
            open();
            machine.RunFor(kLayoutTime);
            ExpectDialogToFit();
        }
        // Leaves the last dialog, so that F3 reaches the page below it. F3 and Esc then visit the
        // tree map once in this language before it is measured.
        ShowCurrentPage();
        machine.Press({kF3, kEsc});
        ExpectTextsToFit(*gTreeMapPage);
        for (PageNode* page : {gFrontPage, gBootPriorityPanel, gBbsMenuPanel}) {
            ShowPage(page);
            ExpectTextsToFit(*page);
        }
        // The panels above were put in front directly, so the current page has to return before F7
        // can lead to the dashboard.
        ShowCurrentPage();
        machine.Press(kF7);
        ASSERT_EQ(gShownPage, gBriskPage);
        ExpectTextsToFit(*gBriskPage);
        // The second F7 goes back to the advanced page for the next language.
        machine.Press(kF7);
    }
}

// Runs the whole walk twice, at 1024 by 768 and at 1024 by 600.
INSTANTIATE_TEST_SUITE_P(ScreenHeights, TextFitTest, testing::Values(768, 600));

}  // namespace
