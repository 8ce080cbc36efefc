// A page of hundreds of rows makes only those near its window, and scrolls, pages and keeps the focus as if it had made
// all of them: the Boot tab with a row for each of many boot options in each of its lists.
#include <algorithm>
#include <map>

#include "engine/forms/records.h"
#include "frontend/bridge/engine_rows.h"
#include "frontend/pages/page_manager.h"
#include "gui/framework/layout.h"
#include "gui/widgets/vertical_list.h"
#include "tests/frontend/setup_fixture.h"
#include "tests/platform/display.h"
#include "tests/vm/engine_images/served_boot_options.h"
#include "uefi/base/text.h"
#include "uefi/base/variable.h"

using namespace platform::keys;

namespace {

constexpr uint16_t kBootOptions = 400;
// The window shows about fifteen rows, and rows are made as far as a window beyond it on either side and kept
// twice as far: never near this many.
constexpr size_t kMostRowsMade = 120;

class LongListTest : public SetupTest {
protected:
    void SetUp() override {
        WriteVariableAs(VariableId{probe::kServedBootOptionCount, probe::kServedBootOptionsGuid}, kStoredVariable,
                        kBootOptions);
        probe::ServeBootOptions();
        EnterSetup();
        Click("Boot");
    }

    static PageNode& Body() { return *FindPageBody(*gCurrentTabPage); }
    static CView& Content() { return *Body().widget->GetContentView(); }

    static size_t RowsMade() {
        return std::ranges::count_if(Body().children, [](const auto& row) { return row->View() != nullptr; });
    }

    // Each row's place and height as the list lays it out, made or not.
    static std::vector<std::pair<int, int>> Places() {
        std::vector<std::pair<int, int>> places;
        for (const auto& row : Body().children) {
            const CView* slot = row->View() ? row->View() : row->standIn.Get();
            places.emplace_back(slot->IsVisible() ? slot->GetY() : -1, slot->IsVisible() ? slot->GetHeight() : 0);
        }
        return places;
    }

    static bool FocusIsInTheWindow() {
        const CView* focused = GetFocusChain().GetFocusedView();
        const raster::IntRect window = Body().widget->GetView()->GetScreenRect();
        return focused && focused->GetScreenRect().top >= window.top &&
               focused->GetScreenRect().bottom <= window.bottom;
    }
};

// Rows far from the window share a few stand-ins. Each row that Page Down makes lies right below the shown row before
// it, as in a list that made all of them, and the list keeps its length.
TEST_F(LongListTest, PagingThroughMakesRowsAsTheyComeEachWhereAWholeListWouldPlaceIt) {
    const size_t rows = Body().children.size();
    ASSERT_GT(rows, 2 * size_t{kBootOptions});
    EXPECT_LE(RowsMade(), kMostRowsMade);
    size_t views = 0;
    for (const CView* child = Content().GetFirstChild(); child; child = child->GetNextSibling()) ++views;
    EXPECT_LT(views, rows / 4);
    const int length = Content().GetHeight();

    struct Seen {
        int y;
        int height;
        bool shown;
    };
    std::map<size_t, Seen> seenMade;  // Row, and its place when it was first seen made.
    for (int page = 0; page < 200 && !seenMade.contains(rows - 1); ++page) {
        machine.Press(kPageDown);
        ASSERT_TRUE(FocusIsInTheWindow()) << "page " << page;
        ASSERT_LE(RowsMade(), kMostRowsMade) << "page " << page;
        for (size_t i = 0; i < rows; ++i) {
            if (const CView* view = Body().children[i]->View()) {
                seenMade.try_emplace(i, Seen{view->GetY(), view->GetHeight(), view->IsVisible()});
            }
        }
    }
    ASSERT_TRUE(seenMade.contains(rows - 1)) << "Page Down never reached the end";
    ASSERT_EQ(seenMade.size(), rows);
    EXPECT_EQ(Content().GetHeight(), length);
    const int spacing = Body().WidgetAs<CVerticalListContainer>()->GetLayout().GetSpacing();
    std::optional<Seen> above;
    for (const auto& [row, seen] : seenMade) {
        if (!seen.shown) continue;
        if (above) {
            EXPECT_EQ(seen.y, above->y + above->height + spacing) << "row " << row;
        }
        above = seen;
    }
}

TEST_F(LongListTest, ArrowsEndAndHomeReachEveryRowInOrder) {
    const auto& rows = Body().children;
    const size_t firstNotMade = std::ranges::find_if(rows, [](const auto& row) { return !row->View(); }) - rows.begin();
    ASSERT_LT(firstNotMade, rows.size());
    Focus("Boot Option #1");
    const auto focusedRow = [&] {
        const PageNode* node = FocusedModel()->node;
        while (node->parent != &Body()) node = node->parent;
        return static_cast<size_t>(std::ranges::find(rows, node, &std::unique_ptr<PageNode>::get) - rows.begin());
    };
    // One step at a time, to well past the rows made at first.
    for (int number = 2; focusedRow() < firstNotMade + 10; ++number) {
        const size_t row = focusedRow();
        machine.Press(kDown);
        ASSERT_EQ(FocusedText(), "Boot Option #" + std::to_string(number));
        ASSERT_EQ(focusedRow(), row + 1);
        ASSERT_TRUE(FocusIsInTheWindow()) << number;
    }
    // A drop-down brings its row to the front while it is open; closed, the rows stand in their order again.
    const std::vector<std::pair<int, int>> places = Places();
    const size_t opened = focusedRow();
    machine.Press(kEnter);
    machine.Press(kEsc);
    EXPECT_EQ(Places(), places);
    EXPECT_EQ(focusedRow(), opened);
    machine.Press(kEnd);
    const std::string last = FocusedText();
    EXPECT_TRUE(FocusIsInTheWindow());
    ASSERT_NE(Body().children.back()->View(), nullptr);
    EXPECT_LE(Body().children.back()->View()->GetScreenRect().bottom, Body().widget->GetView()->GetScreenRect().bottom);
    machine.Press(kUp);
    EXPECT_TRUE(FocusIsInTheWindow());
    machine.Press(kDown);
    EXPECT_EQ(FocusedText(), last);
    machine.Press(kHome);
    EXPECT_EQ(Content().GetY(), 0);
    EXPECT_TRUE(FocusIsInTheWindow());
    EXPECT_LE(RowsMade(), kMostRowsMade);
}

// Rows far from the window let their widgets and their nodes go; made again, they show what they showed before, and
// so does a drop-down of hundreds of options, opened and scrolled again.
TEST_F(LongListTest, RowsAndADropDownMadeAgainShowWhatTheyShowedBefore) {
    const auto shownRows = [] {  // The monitor beside them shows readings that change.
        const raster::IntRect place = Body().widget->GetView()->GetScreenRect();
        std::vector<uint32_t> pixels;
        for (int y = place.top; y < place.bottom; ++y) {
            for (int x = place.left; x < place.right; ++x) pixels.push_back(platform::Screen().At(x, y));
        }
        return pixels;
    };
    machine.Press(kHome);
    const std::vector<uint32_t> top = shownRows();
    machine.Press({kEnd, kHome});
    EXPECT_EQ(shownRows(), top);

    machine.Press(kPageDown);
    Focus("Boot Option #7");
    const auto scrollDropDown = [&] {
        machine.Press({kEnter, kEnd, kPageUp, kPageUp});
        return shownRows();
    };
    const std::vector<uint32_t> scrolled = scrollDropDown();
    machine.Press(kEsc);
    EXPECT_EQ(scrollDropDown(), scrolled);
    machine.Press({kHome, kEsc});
    EXPECT_EQ(FocusedText(), "Boot Option #7");
}

// The tab remembers the row that had the focus, far down the list, and takes the focus back to it on return.
TEST_F(LongListTest, ATabReturnFocusesTheRowThatWasLeftFarDown) {
    machine.Press(kEnd);
    machine.Press({kUp, kUp});
    const std::string left = FocusedText();
    Click("Main");
    Click("Boot");
    EXPECT_EQ(FocusedText(), left);
    EXPECT_TRUE(FocusIsInTheWindow());
}

// The pointer drags the list far from the focused row, whose neighbours are then given back; Down still steps from it.
TEST_F(LongListTest, DownStepsFromTheFocusedRowAfterThePointerDraggedTheListAway) {
    Focus("Boot Option #1");
    const CView& list = *Body().View();
    const int x = list.GetScreenX() + list.GetWidth() / 2;
    for (int drag = 0; drag < 4; ++drag) machine.Drag(x, list.GetScreenY() + 400, x, list.GetScreenY() + 20);
    ASSERT_FALSE(FocusIsInTheWindow());
    ASSERT_EQ(FocusedText(), "Boot Option #1");
    machine.Press(kDown);
    EXPECT_EQ(FocusedText(), "Boot Option #2");
    EXPECT_TRUE(FocusIsInTheWindow());
}

}  // namespace
