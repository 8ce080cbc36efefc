/*
 * Drives list boxes and combo boxes with keys and the pointer, then checks the highlighted row,
 * the scrolling, the painted pixels and the committed results. AddList and AddCombo build a
 * focused control from option texts, and ShowsCurrentRow lets the scrolling settle before it
 * looks. Results gather in the fixture until TakeResults collects them, so one check can cover a
 * whole run of keys. Option texts may hold markups, split into columns or be read late through a
 * callback, and each of these has its own test.
 */
#include "gui/widgets/combo_box.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/list_item.h"
#include "gui/widgets/setup_row.h"
#include "gui/widgets/vertical_list.h"
#include "gui/widgets/widget_host.h"
#include "tests/gui/widgets/widget_fixture.h"

using namespace platform::keys;

namespace {

class ListsTest : public WidgetTest {
protected:
    // The height of 100 given here does not last: the list sizes itself to its rows, ten of them
    // when there are 25.
    CListBox* AddList(const OptionTexts& options) {
        auto* list =
            AddControl<CListBox>(page, {theme::kListBox, Box(50, 50, 300, 100)}, ItemClass::OneOf, {}, options);
        Focus(list);
        return list;
    }

    CComboBox* AddCombo(CWidget* parent, const OptionTexts& options, uint64_t chosen = 0) {
        auto* combo = AddControl<CComboBox>(parent, {theme::kComboBox, Size(300, 32)}, ItemClass::OneOf,
                                            WidgetValue::OfNumber(chosen), options);
        Focus(combo);
        return combo;
    }

    // The wait comes first because the list may still be scrolling after a key, and the row counts
    // only if it lies wholly inside the list.
    static bool ShowsCurrentRow(const CListBox& list) {
        RunFor(200);
        return list.GetView()->GetScreenRect().Contains(list.GetRow(list.GetCurrentIndex()).GetView()->GetScreenRect());
    }
};

// Combo boxes of one size and look show one painted frame between them. Each must still show its own look, and one of
// another size a frame of its own.
TEST_F(ListsTest, FramesOfOneLookAreSharedAndEachFollowsTheFocus) {
    constexpr int kLeft = 50;
    constexpr int kBorderRow = 2;  // The frame's border runs through the pixels just inside its inset.
    const auto add = [&](int y, int width) {
        return AddControl<CComboBox>(page, {theme::kComboBox, Box(kLeft, y, width, 32)}, ItemClass::OneOf,
                                     WidgetValue::OfNumber(0), Options(3));
    };
    // The first three share one size; the fourth is narrower, so a frame borrowed from the others
    // would put its right border in the wrong place.
    CComboBox* const combos[] = {add(50, 300), add(100, 300), add(150, 300), add(200, 240)};
    const auto border = [](const CComboBox* combo) {
        const raster::IntRect place = combo->GetView()->GetScreenRect();
        // One point lies on the top border and one on the right. The right edge is exclusive,
        // hence the extra 1.
        return std::pair{PixelAt(place.left + place.Width() / 2, place.top + kBorderRow),
                         PixelAt(place.right - kBorderRow - 1, place.top + place.Height() / 2)};
    };
    constexpr auto kFocused = std::pair{theme::kAccent & 0xFFFFFF, theme::kAccent & 0xFFFFFF};
    constexpr auto kPlain = std::pair{theme::kOutline & 0xFFFFFF, theme::kOutline & 0xFFFFFF};
    for (CComboBox* focused : combos) {
        Focus(focused);
        RunFor(100);
        // All the boxes are checked after each change of focus, since painting the focused one
        // must not recolour those that share its frame.
        for (const CComboBox* combo : combos) {
            EXPECT_EQ(border(combo), combo == focused ? kFocused : kPlain) << combo->GetView()->GetScreenY();
        }
    }
    EXPECT_TRUE(ShowsAPlainComposite());
}

TEST_F(ListsTest, KeysMoveTheHighlightAndTheListScrollsAfterIt) {
    CListBox* list = AddList(Options(25));
    EXPECT_EQ(list->GetView()->GetHeight(), 10 * list->GetRow(0).GetView()->GetHeight() + 8);
    // The arrows stop at the ends: Up stays on 0 and Down on 24.
    const std::pair<platform::Key, size_t> steps[] = {{kUp, 0},    {kDown, 1},   {kPageDown, 19}, {kEnd, 24},
                                                      {kDown, 24}, {kPageUp, 5}, {kHome, 0}};
    for (const auto& [key, row] : steps) {
        Press(key);
        EXPECT_EQ(list->GetCurrentIndex(), row);
        EXPECT_TRUE(ShowsCurrentRow(*list)) << row;
    }
    // The signs wrap where the arrows do not, and commit at once: minus goes from 0 to 24 and plus
    // back to 0. Down and Enter commit 1. The last Down reaches row 2, and Esc cancels and puts
    // the highlight back on row 0.
    Press({u'-', u'+', kDown, kEnter, kDown, kEsc});
    EXPECT_EQ(TakeResults(), (Texts{"24", "0", "1", "cancel"}));
    EXPECT_EQ(list->GetCurrentIndex(), 0u);
}

// A list of thousands of options makes only the rows near its window, and keys, the pointer and the screen find it as
// a list that makes every row: one whose last option is coloured, which is made whole.
TEST_F(ListsTest, ALongListMakesOnlyTheRowsNearItsWindowAndActsAsAWholeOne) {
    constexpr size_t kEntries = 2000;
    constexpr size_t kMostRowsMade = 60;  // The window shows ten.
    struct Step {
        size_t current;
        int scrolled;
        int length;
        uint64_t pixels;  // Of the list, while its last row is out of sight.
        Texts results;
    };
    // Plays the same input on either kind of list and notes its state after each stage, so that
    // the two records can be compared entry by entry.
    const auto walk = [&](bool whole) {
        OptionTexts options = Options(kEntries);
        // The colour markup in the last option is what has the list made whole. It also changes
        // how that row looks, so pixels cannot be compared while the row is in sight.
        if (whole) options.entries.back() = u"[:C 05 FFFF0000 FF00FF00]" + options.entries.back();
        CListBox* list = AddList(options);
        CView& view = *list->GetView();
        std::vector<Step> steps;
        const auto note = [&](bool lastInSight = false) {
            RunFor(200);
            uint64_t pixels = 0;
            const raster::IntRect place = view.GetScreenRect();
            for (int y = place.top; y < place.bottom && !lastInSight; ++y) {
                // The sum depends on the order of the pixels, so rows that trade places change it
                // too. It may overflow, which for an unsigned number just wraps.
                for (int x = place.left; x < place.right; ++x) pixels = pixels * 31 + PixelAt(x, y);
            }
            // Taking the results here ties each one to the stage that caused it.
            steps.push_back({list->GetCurrentIndex(), list->GetContentView()->GetY(),
                             list->GetContentView()->GetHeight(), pixels, TakeResults()});
            size_t made = 0;
            for (size_t index = 0; index < list->GetRowCount(); ++index) made += list->IsRowMade(index);
            // Checked at every stage, so rows may not pile up as the window moves along.
            EXPECT_LE(made, whole ? kEntries : kMostRowsMade);
        };
        for (const platform::Key key : {kDown, kPageDown, kPageDown, kPageDown, kUp}) {
            Press(key);
            note();
            EXPECT_TRUE(ShowsCurrentRow(*list));
        }
        const int x = view.GetScreenX() + view.GetWidth() / 2;
        // Held still before the release, so that nothing flings: how far a fling glides hangs on the pace of the
        // passes.
        for (int drag = 0; drag < 5; ++drag) {
            // Each drag pulls the content up by 80 pixels, 400 in all.
            DragWithoutRelease(x, view.GetScreenY() + 90, x, view.GetScreenY() + 10);
            RunFor(300);
            ButtonUp();
        }
        note();
        // A click may glide the list on a little, by as much as the pace of the passes gives it.
        Click(x, view.GetScreenY() + 30);
        // The last row is still far off. The pixels are left out because of the glide, and the
        // scroll position is blanked below for the same reason.
        note(true);
        steps.back().scrolled = 0;
        Press({kEnd, kUp});
        note(true);
        Press(kEnter);
        note(true);
        Press(kHome);
        note();
        // The list goes before the next walk, which puts its own in the same place.
        view.Destroy();
        return steps;
    };
    const std::vector<Step> windowed = walk(false);
    const std::vector<Step> whole = walk(true);
    // The loop below indexes both records, so it must not run if their lengths differ.
    ASSERT_EQ(windowed.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(windowed[i].current, whole[i].current) << i;
        EXPECT_EQ(windowed[i].scrolled, whole[i].scrolled) << i;
        EXPECT_EQ(windowed[i].length, whole[i].length) << i;
        EXPECT_EQ(windowed[i].pixels, whole[i].pixels) << i;
        EXPECT_EQ(windowed[i].results, whole[i].results) << i;
    }
    // Entries 0 to 4 follow the keys, 5 the drags and 6 the click, which commits the row it makes
    // current.
    EXPECT_EQ(whole[6].results, Texts{std::to_string(whole[6].current)});
    EXPECT_LT(whole[5].scrolled, whole[4].scrolled - 300);  // The pointer took it well away from the highlight.
}

TEST_F(ListsTest, AShorterListLeavesNoRowOrIndexBehind) {
    CListBox* list = AddList(Options(25));
    Press(kEnd);
    // The highlight was on row 24, which no longer exists. ShowsCurrentRow asks for the row at the
    // current index, so that index must already be back in range.
    list->SetData(Options(2));
    EXPECT_TRUE(ShowsCurrentRow(*list));
    Press({kDown, kEnter});
    list->SetData(Options(0));
    // With no options there is nothing to commit, step to or page through, so the only result is
    // the 1 from before.
    Press({kEnter, u'+', kEnd, kPageUp});
    EXPECT_EQ(TakeResults(), Texts{"1"});
}

TEST_F(ListsTest, ThePointerChoosesDragsAndCancels) {
    CListBox* list = AddList(Options(25));
    // Without the attribute set below, a click outside does not cancel.
    Click(600, 600);
    list->ApplyAttributes({{Attr::CancelOnOutsideRelease, true}});
    Click(list->GetRow(3).GetView());
    // The drag pulls the content up by 190 pixels and chooses no row, though it begins and ends on
    // the list.
    Drag(100, 250, 100, 60);
    RunFor(3000);
    EXPECT_LE(list->GetContentView()->GetY(), -190);
    // However far the glide goes, the content may not leave a gap below its last row. The 4 is
    // half of the 8 pixels that the list's height adds to its rows.
    EXPECT_GE(list->GetContentView()->GetScreenRect().bottom, list->GetView()->GetScreenRect().bottom - 4);
    Click(600, 600);
    EXPECT_EQ(TakeResults(), (Texts{"3", "cancel"}));
}

TEST_F(ListsTest, ColumnsLineUpTheFieldsOfEveryRow) {
    // The flag sets the second column against its right edge, so its text ends at 160 + 60 = 220
    // whatever its length.
    static constexpr ListColumn kColumns[] = {{0, 150}, {160, 60, true}, {230, 60}};
    // The two spaces inside "a  b.cap" belong to the name, while the two after 12345678 part two
    // fields. A row with too few fields still gets a label for each column, left empty.
    CListBox* list = AddList({{u"a  b.cap     9        01/02/2018 10:20", u"name.cap     12345678  when",
                               u"..          <DIR>        later", u"plain"},
                              {},
                              kColumns});
    std::vector<std::string> fields;
    for (size_t index = 0; index < list->GetRowCount(); ++index) {
        const CListItem& row = list->GetRow(index);
        fields.push_back(TextOf(row.GetLabel()));
        ASSERT_EQ(row.GetColumnLabels().size(), 2u);
        for (const CTextLabel* label : row.GetColumnLabels()) fields.push_back(TextOf(*label));
        const CView& size = *row.GetColumnLabels()[0]->GetView();
        EXPECT_EQ(size.GetX() + size.GetWidth(), row.GetLabel().GetView()->GetX() + 220) << index;
        EXPECT_EQ(row.GetColumnLabels()[1]->GetView()->GetX(), row.GetLabel().GetView()->GetX() + 230) << index;
        EXPECT_EQ(row.GetLabel().GetView()->GetWidth(), 150);
        EXPECT_EQ(row.GetView()->GetHeight(), list->GetRow(3).GetView()->GetHeight()) << index;
        EXPECT_EQ(row.GetColumnLabels()[1]->GetView()->GetY(), row.GetLabel().GetView()->GetY()) << index;
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"a  b.cap", "9", "01/02/2018 10:20", "name.cap", "12345678", "when",
                                                "..", "<DIR>", "later", "plain", "", ""}));
    // Splitting is for show only: the row's value keeps the whole text with its spaces.
    EXPECT_EQ(list->GetRow(0).GetValue().Text(), u"a  b.cap     9        01/02/2018 10:20");
}

TEST_F(ListsTest, MarkupsOfAnyLengthAreSafe) {
    // The number after the letter says how many characters to show: 05 cuts "Hello there" to
    // "Hello", and FF asks for more than "Hi" has and shows what there is. A markup that breaks
    // off is shown as plain text.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"[:C 05 FFFF0000 FF00FF00]Hello there", "Hello"},
        {u"[:C FF FFFF0000 FF00FF00]Hi", "Hi"},
        {u"[:C 05", "[:C 05"},
        {u"[:", "[:"},
    };
    for (const auto& [option, shown] : cases) {
        CComboBox* combo = AddCombo(page, {{option, u"", option}});
        EXPECT_EQ(TextOf(combo->GetLabel()), shown);
        EXPECT_EQ(TextOf(combo->GetList().GetRow(0).GetLabel()), shown);
    }
    CComboBox* combo = AddCombo(page, {{cases[0].first, u"Plain"}});
    // The second colour of the markup fills the frame; a plain option must bring the theme's own
    // fill back.
    EXPECT_EQ(combo->GetFrame().fill, 0xFF00FF00);
    combo->SetValue(WidgetValue::OfNumber(1));
    EXPECT_EQ(combo->GetFrame().fill, theme::kField);
}

TEST_F(ListsTest, ADisplayMarkupHidesTheThirdOption) {
    // The third option is a text to display, not a choice. 04 cuts "Fail!" to "Fail", and End
    // stops at row 1, so Enter commits 1.
    CComboBox* combo = AddCombo(page, {{u"A", u"B", u"[:Y 04 R    ]Fail!"}}, 2);
    EXPECT_EQ(TextOf(combo->GetLabel()), "Fail");
    EXPECT_EQ(combo->GetLabel().GetView()->GetForegroundColor(), 0xFFFF0037);
    Press({kEnter, kEnd, kEnter});
    EXPECT_EQ(TakeResults(), Texts{"1"});

    // The N form hides the third option as well, but the label shows the chosen option, A.
    combo->SetData(OptionTexts{{u"A", u"B", u"[:N 04 R    ]Fail!"}});
    combo->SetValue(WidgetValue::OfNumber(0));
    EXPECT_EQ(TextOf(combo->GetLabel()), "A");
    EXPECT_EQ(combo->GetList().GetRowCount(), 2u);
}

// Reading a driver's option text is slow, and a closed combo box shows one option, with perhaps a markup in the last.
TEST_F(ListsTest, AComboBoxReadsTheTextsOfItsOptionsOnlyOnceItShowsThem) {
    std::vector<size_t> reads;
    const auto deferred = [&reads](std::vector<std::u16string> texts) {
        const size_t count = texts.size();
        return OptionTexts{.entries = std::vector<std::u16string>(count),
                           .unread = {count, [&reads, texts](size_t index) {
                                          reads.push_back(index);
                                          return texts[index];
                                      }}};
    };
    CComboBox* combo = AddCombo(page, deferred({u"A", u"B", u"C", u"D"}), 2);
    EXPECT_EQ(TextOf(combo->GetLabel()), "C");
    combo->SetValue(WidgetValue::OfNumber(0));
    combo->SetValue(WidgetValue::OfNumber(2));
    // Going back to option 2 does not read it again. With four options the last one is not read
    // for a markup either.
    EXPECT_EQ(reads, (std::vector<size_t>{2, 0}));
    Press(kEnter);
    // Opening reads only what is still missing, in order.
    EXPECT_EQ(reads, (std::vector<size_t>{2, 0, 1, 3}));
    EXPECT_EQ(TextOf(combo->GetList().GetRow(3).GetLabel()), "D");

    reads.clear();
    combo->SetData(deferred({u"A", u"B", u"[:Y 04 R    ]Fail!"}));
    EXPECT_EQ(reads, (std::vector<size_t>{0, 1, 2}));  // An open list shows them all at once.
    Press(kEsc);
    reads.clear();
    combo->SetData(deferred({u"A", u"B", u"[:Y 04 R    ]Fail!"}));
    combo->SetValue(WidgetValue::OfNumber(2));
    EXPECT_EQ(TextOf(combo->GetLabel()), "Fail");
    // Here the third option is both the chosen one and the one that may hold the markup, and it is
    // read once.
    EXPECT_EQ(reads, (std::vector<size_t>{2}));
}

TEST_F(ListsTest, AComboBoxStepsFromItsValueWhateverWasHighlightedBefore) {
    CComboBox* combo = AddCombo(page, Options(15), 12);
    // The sign steps from 12 to 13 and commits, then Enter opens the list.
    Press({u'+', kEnter});
    EXPECT_TRUE(combo->IsOpen());
    EXPECT_FALSE(gPageRefreshAllowed);
    EXPECT_TRUE(ShowsCurrentRow(combo->GetList()));
    // Up moves the highlight away from 13, yet the next plus gives 14, and the one after wraps to
    // 0. The last Enter opens the list again, and Down and Esc leave no result behind.
    Press({kUp, kUp, kLeft, u'+', u'+', kEnter, kDown, kEsc});
    EXPECT_EQ(TakeResults(), (Texts{"13", "14", "0"}));
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_TRUE(gPageRefreshAllowed);
}

TEST_F(ListsTest, ADropDownCoversTheOtherRowsAndLeavesThemInOrder) {
    // Ten rows of 32 pixels take 320 of the 330, so the list of the last box has no room below it
    // and must still stay inside the container.
    auto* rows = Add<CVerticalListContainer>(page, {Box(20, 20, 600, 330)});
    std::vector<CComboBox*> combos;
    for (int i = 0; i < 10; ++i) {
        combos.push_back(
            AddCombo(Add<CSetupRowContainer>(rows, {Size(580, 32), {Attr::AutoHeight, true}}), Options(4)));
    }
    for (CComboBox* combo : {combos[0], combos[9]}) {
        Click(combo->GetView());
        EXPECT_TRUE(rows->GetView()->GetScreenRect().Contains(combo->GetList().GetView()->GetScreenRect()));
        Click(combo->GetList().GetRow(2).GetView());
        Click(combo->GetView()->GetScreenRect().right - 16, combo->GetView()->GetScreenY() + 16);  // Its button.
        EXPECT_TRUE(combo->IsOpen());
        // A click elsewhere closes the list without a commit, so each box gives just one 2.
        Click(900, 700);
        EXPECT_FALSE(combo->IsOpen());
    }
    EXPECT_EQ(TakeResults(), (Texts{"2", "2"}));
    // Opening a list over the rows must not reorder or shift them; the Up key below checks that
    // the focus order held as well.
    for (size_t i = 0; i < combos.size(); ++i) EXPECT_EQ(combos[i]->GetView()->GetScreenY(), 20 + 32 * int(i));
    Press(kUp);
    EXPECT_EQ(Focused(), combos[8]);
}

}  // namespace
