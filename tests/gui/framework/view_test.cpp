/*
 * Checks the view tree: hit testing, alignment, focus, deferred updates, layouts and the style
 * table. Most tests build small boxes under the page area, change them through setters, and read
 * positions either at once or after a Pass, which lets the queued updates and layouts run.
 * Expected rectangles are in screen coordinates, the sum of a view's place and those above it. The
 * style test needs no screen and sets the two global scales itself.
 */
#include "gui/framework/deferred_updates.h"
#include "gui/framework/layout.h"
#include "gui/framework/style.h"
#include "tests/gui/gui_fixture.h"

namespace {

using raster::IntRect;
using ViewTest = GuiTest;

// Children come in stacking order, the front one last. The copy lets a test compare the order as a
// whole.
std::vector<CView*> ChildrenOf(CView* view) {
    std::vector<CView*> children;
    for (CView& child : view->Children()) children.push_back(&child);
    return children;
}

// The children span x 140 to 170 and the parent only 100 to 150, so x 145 lies in all three boxes
// and x 160 in the children alone.
TEST_F(ViewTest, HitTestingHonoursClippingStackingAndTheSwitch) {
    CView* parent = AddBox(PageArea(), IntRect::At(100, 100, 50, 50));
    CView* below = AddBox(parent, IntRect::At(40, 0, 30, 30));
    CView* above = AddBox(parent, IntRect::At(40, 0, 30, 30));
    EXPECT_EQ(parent->HitTest(145, 105, false), above);
    // With true, children whose switch is off are passed over, and the parent below them answers.
    EXPECT_EQ(parent->HitTest(145, 105, true), parent);
    below->SetHitTestable(true);
    EXPECT_EQ(parent->HitTest(160, 105, true), below);
    parent->SetClipChildren(true);
    // Once the parent clips, the part of a child beyond x 150 can no longer be hit, though its
    // switch is on.
    EXPECT_EQ(parent->HitTest(160, 105, true), nullptr);
}

TEST_F(ViewTest, AlignsFitsAndStaysInside) {
    CView* parent = AddBox(PageArea(), IntRect::At(10, 10, 101, 60));
    CView* child = AddBox(parent, IntRect::At(0, 0, 50, 20));
    child->SetVMargin(5);
    child->SetHAlign(Align::Center);
    child->SetVAlign(Align::End);
    // Centred, (101 - 50) / 2 gives 25 with the half dropped, plus the parent's 10. At the end, 60
    // - 20 - 5 gives 35, plus 10. No pass has run yet.
    EXPECT_EQ(child->GetScreenRect(), IntRect::At(35, 45, 50, 20));
    parent->SetHeight(100);
    Pass();
    EXPECT_EQ(child->GetY(), 75);

    CView* fitted = AddBox(PageArea(), IntRect::At(1000, 0, 0, 0));
    fitted->SetAutoSize(true);
    fitted->SetPadStart(4);
    fitted->SetPadEnd(4);
    fitted->SetKeepInside(true);
    AddBox(fitted, IntRect::At(60, 10, 40, 30));
    Pass();
    // The content reaches x 100, and the padding of 4 on both sides makes 108. From x 1000 that
    // would pass the screen's edge at 1024, so the box is moved left to 916.
    EXPECT_EQ(fitted->GetScreenRect(), IntRect::At(1024 - 108, 0, 108, 40));
}

// Places add up along the chain: 20 for the moved parent, 7 for the origin box and 1 for the child
// make x 28. The parent moves after the child is placed, so the sum may not be a stale one.
TEST_F(ViewTest, ChildrenFollowTheOriginThatTheirParentOffers) {
    CView* parent = AddBox(PageArea(), IntRect::At(10, 10, 99, 99));
    parent->SetChildOrigin(AddBox(parent, IntRect::At(7, 8, 1, 1)));
    CView* child = AddBox(parent, IntRect::At(1, 1, 5, 5));
    parent->SetX(20);
    EXPECT_EQ(child->GetScreenRect(), IntRect::At(28, 19, 5, 5));
}

// Item 0 is disabled and item 3 hidden, which leaves 1 as the first and 2 as the last that can
// take the focus.
TEST_F(ViewTest, FocusSearchPrefersTheRememberedChildAndForgetsAFreedOne) {
    CView* group = AddBox(PageArea(), {});
    std::vector<CView*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(Create<CComponent>(group)->GetView());
        items.back()->SetFocusable(true);
        items.back()->SetEnabled(i > 0);
    }
    items[3]->SetVisible(false);
    EXPECT_EQ(CView::FindFirstFocusable(group), items[1]);
    EXPECT_EQ(CView::FindLastFocusable(group), items[2]);

    group->SetFocusLink(items[2]);
    group->SetCyclesActive(true);
    group->CycleActiveChild();
    EXPECT_EQ(CView::FindFirstFocusable(group), items[2]);
    EXPECT_TRUE(items[2]->GetActive());

    items[2]->Destroy();
    // The group still had the destroyed item as its remembered child. Cycling must not follow that
    // pointer, and the search falls back to item 1.
    group->CycleActiveChild();
    EXPECT_EQ(CView::FindFirstFocusable(group), items[1]);
}

// Two sets of y give one "y". Two sets of the other view's x, one inside a handler and one after
// the flush, give one "x", whose handler frees the view of the component that both watches were
// registered with.
TEST_F(ViewTest, ChangesCollapseIntoOneUpdateThatMayFreeItsOwnView) {
    auto* owner = Create<CComponent>(PageArea());
    CView* view = owner->GetView();
    CView* other = AddBox(PageArea(), {});
    std::string log;
    Watch(*view, kYChanged, *owner, [&] {
        log += "y";
        other->SetX(0);
    });
    Watch(*other, kXChanged, *owner, [&] {
        log += "x";
        view->Destroy();
    });
    view->SetY(1);
    view->SetY(2);
    GetDeferredUpdateQueue().FlushDeferredUpdates();
    other->SetX(1);
    GetDeferredUpdateQueue().FlushDeferredUpdates();
    EXPECT_EQ(log, "yx");
}

TEST_F(ViewTest, UpdatesThatWakeThemselvesDoNotStopTheLoop) {
    auto* owner = Create<CComponent>(PageArea());
    // The handler sets x to the value it already has, and that still queues the handler again. A
    // flush that went on until the queue was clean would never return, so Pass has to leave the
    // queue dirty.
    Watch(*owner->GetView(), kXChanged, *owner, [owner] { owner->GetView()->SetX(0); });
    owner->GetView()->SetX(0);
    Pass();
    EXPECT_TRUE(GetDeferredUpdateQueue().IsDirty());
}

TEST_F(ViewTest, LayoutsSkipWhatTheyShould) {
    CView* list = AddBox(PageArea(), {});
    list->SetAutoHeight(true);
    auto* linear = list->CreateLayout<CLinearLayout>();
    linear->SetVertical(true);
    linear->SetStart(3);
    linear->SetSpacing(2);
    std::vector<CView*> rows;
    for (int i = 0; i < 4; ++i) rows.push_back(AddBox(list, IntRect::At(0, 0, 50, 10)));
    rows[1]->SetSuppressParentLayout(true);
    rows[0]->SetVisible(false);
    Pass();
    // The hidden row 0 and the suppressed row 1 take neither height nor spacing. Row 2 stands at
    // the start, 3, and row 3 at 3 + 10 + 2 = 15, so the list is 25 high.
    EXPECT_EQ(rows[2]->GetY(), 3);
    EXPECT_EQ(rows[3]->GetY(), 15);
    EXPECT_EQ(list->GetHeight(), 25);

    rows[0]->SetVisible(true);
    // The second layout takes the place of the first on the same list: row 3, at y 15 under the
    // linear one, is now placed by the tree.
    auto* tree = list->CreateLayout<CTreeLayout>();
    tree->SetStartY(5);
    rows[2]->SetVisible(false);
    Pass();
    EXPECT_EQ(rows[3]->GetScreenRect(), IntRect::At(20, 25, 50, 10));
    EXPECT_EQ(tree->GetContentHeight(), 40);
    list->RemoveAllChildren();
    Pass();
    // A tree without rows has no height at all, not even its start of 5.
    EXPECT_EQ(tree->GetContentHeight(), 0);
}

TEST_F(ViewTest, RestoringTheOrderSurvivesRemovedAndUnlistedChildren) {
    CView* list = AddBox(PageArea(), {});
    // Added before the layout exists, which makes it the child that the layout does not list.
    CView* title = AddBox(list, {});
    CLayout* layout = list->CreateLayout<CLinearLayout>();
    CView* rows[] = {AddBox(list, {}), AddBox(list, {}), AddBox(list, {})};
    rows[0]->BringToFront();
    rows[1]->Destroy();
    // Bringing row 0 to the front and destroying row 1 left title, row 2, row 0. Restoring puts
    // row 0 before row 2 again and leaves the title where it was.
    layout->ApplyOrder(*list);
    EXPECT_EQ(ChildrenOf(list), (std::vector{title, rows[0], rows[2]}));
}

// Measures stack depth rather than time: each row notes the lowest frame address at which it was
// told of a new y. If placing one row led to placing the next from within, the last of 300 rows
// would be told at the greatest depth.
TEST_F(ViewTest, ArrangingALongListDoesNotRecurse) {
    struct Row : CComponent {
        using CComponent::CComponent;
        void OnYChanged() override {
            deepest = std::min(deepest, reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
        }
        // If the row is never told, the subtraction below wraps to a huge number and the test
        // fails, as it should.
        uintptr_t deepest = UINTPTR_MAX;
    };
    CView* list = AddBox(PageArea(), {});
    list->CreateLayout<CLinearLayout>()->SetVertical(true);
    Row* last = nullptr;
    for (int i = 0; i < 300; ++i) last = Create<Row>(list);
    // The other rows have no height, so this alone moves each of them, the last included, to y 10.
    list->GetFirstChild()->SetHeight(10);
    Pass();
    EXPECT_EQ(last->GetView()->GetY(), 10);
    // The stack grows downwards here. Spread over 300 nested calls, 8192 bytes would leave about
    // 27 for each, too few for the frames of a recursion.
    EXPECT_LT(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) - last->deepest, 8192u);
}

// Rows that fit their height to their content, in a list that fits its height to the rows. Each growth of a row used
// to arrange the whole list again.
TEST_F(ViewTest, BuildingOrThinningAListArrangesItAFewTimesWhateverItsLength) {
    struct CountingLayout final : CLinearLayout {
        void PlaceChildren(CView& view) override {
            // Adds the list's length on each arranging, so the total is passes times rows, the
            // cost that must not grow with the square of the length.
            childrenVisited += static_cast<int>(ChildrenOf(&view).size());
            CLinearLayout::PlaceChildren(view);
        }
        int childrenVisited = 0;
    };
    constexpr int kRowHeight = 20;
    const auto visitsFor = [&](int rowCount) {
        CView* list = AddBox(PageArea(), IntRect::At(0, 0, 100, 0));
        list->SetAutoHeight(true);
        auto* layout = list->CreateLayout<CountingLayout>();
        layout->SetVertical(true);
        std::vector<CView*> rows;
        for (int i = 0; i < rowCount; ++i) {
            // The row starts empty and grows only when its content is added, so building the list
            // makes one growth per row.
            rows.push_back(AddBox(list, {}));
            rows.back()->SetAutoHeight(true);
            AddBox(rows.back(), IntRect::At(0, 0, 100, kRowHeight));
        }
        Pass();
        EXPECT_EQ(rows.back()->GetY(), (rowCount - 1) * kRowHeight);
        EXPECT_EQ(list->GetHeight(), rowCount * kRowHeight);

        // Hides the even rows. The last index is odd for an even count, so the last row stays
        // visible: of 100 rows 50 remain, and it ends at 49 * 20.
        for (int i = 0; i < rowCount; i += 2) rows[i]->SetVisible(false);
        Pass();
        EXPECT_EQ(rows.back()->GetY(), (rowCount / 2 - 1) * kRowHeight);
        // Read before the list is destroyed, since the layout belongs to it.
        const int visits = layout->childrenVisited;
        list->Destroy();
        return visits;
    };
    const int shortList = visitsFor(100);
    // Ten times the rows may cost ten times the visits, with a tenth to spare. Arranging the whole
    // list for each row would cost about a hundred times as much.
    EXPECT_LE(visitsFor(1000), 11 * shortList);
}

constexpr StyleRow kShared[] = {{Attr::Foreground, 0xFF112233}, {Attr::TextSize, 15}};
// Group 1 takes the shared rows first and then its own, so Foreground stands twice in its list, in
// that order. Group 2 exists but is empty, which must differ from a group that is not there.
constexpr StyleGroup kStyles[] = {
    {1, {kShared, Box(-10, 100, 3, 10), {Attr::Text, 1}, {Attr::Alpha, 0x146}, {Attr::Foreground, 0xFF445566}}},
    {2, {}},
};

TEST(Style, RowsAreScaledNarrowedDroppedAndPatched) {
    gXScale = 1.25;
    gYScale = 0.5;
    const auto valuesOf = [](const AttributeList& list) {
        std::vector<uint32_t> values;
        for (const Attribute& attribute : list) values.push_back(attribute.Uint());
        return values;
    };
    StyleTable table{kStyles};
    // Scaled values lose their fraction towards zero: 15 * 0.5 gives 7 and -10 * 1.25 gives -12.
    // Alpha 0x146 keeps its low byte, 0x46, and the Text row is dropped.
    EXPECT_EQ(valuesOf(*table.BuildAttributeList(1)),
              (std::vector<uint32_t>{0xFF112233, 7, uint32_t(-12), 50, 3, 5, 0x46, 0xFF445566}));
    EXPECT_TRUE(table.BuildAttributeList(2)->empty());
    EXPECT_FALSE(table.BuildAttributeList(3));

    table.Set(1, {Attr::X, 1});
    table.Set(1, {Attr::X, 100});
    // The later Set wins over the earlier one and over the box's -10. It takes the unscaled value,
    // and 100 * 1.25 gives 125.
    EXPECT_EQ(FindAttribute(*table.BuildAttributeList(1), Attr::X)->Int(), 125);
}

}  // namespace
