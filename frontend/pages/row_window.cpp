#include "frontend/pages/row_window.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frontend/bridge/engine_rows.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "gui/framework/deferred_updates.h"
#include "gui/framework/focus_chain.h"
#include "gui/framework/layout.h"
#include "gui/widgets/vertical_list.h"

namespace {

// A list of more rows than this makes them as they come near the window; a shorter one makes all of them.
constexpr size_t kMostRowsAllMade = 100;
// Rows are made as far as this many window heights beyond either edge of the window, and of the focused row. Those
// made stay until they lie twice as far, so that a row at the edge is not made and given back at each step.
constexpr int kReachInWindows = 1;
constexpr int kKeptInWindows = 2 * kReachInWindows;
// Beyond that, the rows of each block of this many share one stand-in, so that a list of thousands of rows holds a few
// hundred views.
constexpr size_t kRowsToAStandIn = 32;

constexpr uint64_t kShapeSeed = 0xCBF29CE484222325;
constexpr uint64_t kShapePrime = 0x100000001B3;

// The height of a row follows from its nodes' widgets and styles, and from the list's width, never from its texts:
// the style gives each prompt and value a fixed size. So rows of one shape are as high as the first of them made.
std::unordered_map<uint64_t, int> gShapeHeights;
bool gKeepingRows = false;

uint64_t Mix(uint64_t shape, uint64_t value) { return (shape ^ value) * kShapePrime; }

// A row's nodes keep their widgets and styles while it lives, so the walk over them is made once.
uint64_t ShapeOf(PageNode& row, int width) {
    NoteRowShape(row);
    return Mix(row.rowShape, static_cast<uint64_t>(width));
}

bool IsRowList(const PageNode& node) {
    return node.kind == WidgetKind::VerticalList && node.model.code == ModelCode::PageBody;
}

CVerticalListContainer* ListWidget(const PageNode& list) {
    return IsRowList(list) ? list.WidgetAs<CVerticalListContainer>() : nullptr;
}

// The row's own view, or its stand-in.
CView* SlotOf(const PageNode& row) { return row.View() ? row.View() : row.standIn.Get(); }

struct Block {
    size_t first;
    size_t end;
};

Block BlockOf(const PageNode& list, size_t row) {
    const size_t first = row / kRowsToAStandIn * kRowsToAStandIn;
    return {first, std::min(first + kRowsToAStandIn, list.children.size())};
}

// Whether the row's stand-in keeps the places of the other rows of its block too.
bool SharesStandIn(const PageNode& list, size_t row) {
    const CView* standIn = list.children[row]->standIn.Get();
    const Block block = BlockOf(list, row);
    const size_t other = row == block.first ? row + 1 : block.first;
    return standIn && other < block.end && list.children[other]->standIn.Get() == standIn;
}

// A row that shares a stand-in keeps whether it is shown in its state, which the shared view sums up.
bool IsShown(const PageNode& list, size_t index) {
    PageNode& row = *list.children[index];
    if (SharesStandIn(list, index)) return row.model.state != VisualState::Hidden;
    if (CView* slot = SlotOf(row)) return slot->IsVisible();
    return ComputeNodeState(row.model) != VisualState::Hidden;
}

int HeightOf(PageNode& row, int width) {
    const auto height = gShapeHeights.find(ShapeOf(row, width));
    return height != gShapeHeights.end() ? height->second : 0;
}

struct Span {
    int top;
    int bottom;

    bool Meets(const Span& other) const { return top <= other.bottom && bottom >= other.top; }
    Span Widened(int by) const { return {top - by, bottom + by}; }
};

// Where a row lies in the list, as the list's layout places it.
struct RowPlace {
    PageNode* row;
    Span span;   // Empty for a hidden row.
    int height;  // What it has when shown.
};

// Makes the row's widgets where its stand-in was, or else before that view.
void MakeRow(PageNode& row, CView& content, CView* before) {
    const Ref<CView> standIn = std::move(row.standIn);
    MakeElementParts(row);
    CreateNodeWidgets(row);
    if (CView* view = row.View()) content.MoveChildBefore(view, standIn ? standIn.Get() : before);
    if (standIn) standIn->Destroy();
}

// Gives the row a stand-in where its view was, or else before that view, and lets its widgets go.
void StandIn(PageNode& row, CView& content, CView* before, int height, bool shown);

// Gives each row of a block that shares a stand-in one of its own in the shared one's place.
void SplitSharedStandIn(PageNode& list, CView& content, const Block& block, int width) {
    const Ref<CView> shared = list.children[block.first]->standIn;
    for (size_t i = block.first; i < block.end; ++i) {
        PageNode& row = *list.children[i];
        row.standIn = nullptr;
        StandIn(row, content, shared.Get(), HeightOf(row, width), row.model.state != VisualState::Hidden);
    }
    shared->Destroy();
}

void StandIn(PageNode& row, CView& content, CView* before, int height, bool shown) {
    Ref<CView> standIn{Create<CView>(&content)};
    content.NotifyChildAdded(standIn.Get());  // The layout's order, which a drop-down's closing restores, holds it too.
    standIn->SetSize(0, height);
    standIn->SetVisible(shown);
    content.MoveChildBefore(standIn.Get(), row.View() ? row.View() : before);
    if (row.View()) ReleaseNodeWidgets(row);
    LetElementPartsGo(row);
    row.standIn = std::move(standIn);
}

// For each row, the slot of the next row that has one: where the row's own goes. The views may stand in another order
// for a while, since an open drop-down brings its row to the front.
std::vector<CView*> FollowingSlots(const PageNode& list) {
    std::vector<CView*> following(list.children.size(), nullptr);
    for (size_t i = following.size(); i-- > 1;) {
        CView* slot = SlotOf(*list.children[i]);
        following[i - 1] = slot ? slot : following[i];
    }
    return following;
}

// False while an open drop-down has brought its row to the front. A row made or given back then would make the layout
// place that row last; the list's order comes back when the drop-down closes, which lays the rows out again.
bool InRowOrder(const PageNode& list, const CView& content) {
    const auto last = std::ranges::find_if(list.children.rbegin(), list.children.rend(),
                                           [](const auto& row) { return SlotOf(*row) != nullptr; });
    return last == list.children.rend() || SlotOf(**last) == content.GetLastChild();
}

// Learns the height of each shape among the rows that no row has shown yet, by making one row of it.
void LearnShapes(PageNode& list, CView& content, int width) {
    const std::vector<CView*> following = FollowingSlots(list);
    bool learnt = false;
    std::vector<uint64_t> learning;  // A few shapes at most.
    for (size_t i = 0; i < list.children.size(); ++i) {
        PageNode& row = *list.children[i];
        if (SlotOf(row)) {
            if (row.View() && !gShapeHeights.contains(ShapeOf(row, width))) learnt = true;
            continue;
        }
        const uint64_t shape = ShapeOf(row, width);
        if (gShapeHeights.contains(shape) || std::ranges::find(learning, shape) != learning.end()) continue;
        learning.push_back(shape);
        MakeRow(row, content, following[i]);
        learnt = true;
    }
    if (!learnt) return;
    GetDeferredUpdateQueue().FlushDeferredUpdates();  // A new row has its height once the layouts have settled.
    for (const auto& child : list.children) {
        if (child->View()) gShapeHeights.try_emplace(ShapeOf(*child, width), child->View()->GetHeight());
    }
}

std::vector<RowPlace> PlaceRows(PageNode& list, const CLayout& layout, int width) {
    std::vector<RowPlace> places;
    places.reserve(list.children.size());
    int position = layout.GetStart();
    for (size_t i = 0; i < list.children.size(); ++i) {
        PageNode& row = *list.children[i];
        const int rowHeight = HeightOf(row, width);
        const bool shown = IsShown(list, i);
        places.push_back({&row, {position, position + (shown ? rowHeight : 0)}, rowHeight});
        if (shown) position += rowHeight + layout.GetSpacing();
    }
    return places;
}

// The span of the rows whose slot is the view or holds it: those of a block share a stand-in, and lie together.
std::optional<Span> SpanOf(std::span<const RowPlace> places, const CView* view) {
    if (!view) return std::nullopt;
    std::optional<Span> found;
    for (const RowPlace& place : places) {
        const CView* slot = SlotOf(*place.row);
        if (slot && slot->Holds(view)) {
            found = found ? Span{found->top, place.span.bottom} : place.span;
        } else if (found) {
            break;
        }
    }
    return found;
}

Span SpanOf(std::span<const RowPlace> places, const Block& block) {
    return {places[block.first].span.top, places[block.end - 1].span.bottom};
}

// The shown rows of a block, with the gaps between them, as the layout would place them one by one.
void FitSharedStandIn(PageNode& list, const Block& block, int width, int spacing) {
    int height = 0;
    bool anyShown = false;
    for (size_t i = block.first; i < block.end; ++i) {
        PageNode& row = *list.children[i];
        if (row.model.state == VisualState::Hidden) continue;
        height += (anyShown ? spacing : 0) + HeightOf(row, width);
        anyShown = true;
    }
    CView& standIn = *list.children[block.first]->standIn;
    standIn.SetSize(0, height);
    standIn.SetVisible(anyShown);
}

// The rows of the block, none of them made, share one stand-in in place of their own, put where the first row's own
// was, or else before that view.
void ShareStandIn(PageNode& list, CView& content, const Block& block, CView* before, int width, int spacing) {
    const Ref<CView> shared{Create<CView>(&content)};
    content.NotifyChildAdded(shared.Get());
    CView* firstOwn = list.children[block.first]->standIn.Get();
    content.MoveChildBefore(shared.Get(), firstOwn ? firstOwn : before);
    for (size_t i = block.first; i < block.end; ++i) {
        PageNode& row = *list.children[i];
        const bool shown = row.standIn ? row.standIn->IsVisible() : ComputeNodeState(row.model) != VisualState::Hidden;
        if (!shown) {
            row.model.state = VisualState::Hidden;
        } else if (row.model.state == VisualState::Hidden) {
            row.model.state = ComputeNodeState(row.model);
        }
        if (row.standIn) row.standIn->Destroy();
        LetElementPartsGo(row);
        row.standIn = shared;
    }
    FitSharedStandIn(list, block, width, spacing);
}

// The list remembers the row that had the focus last, by its view, to take the focus back to it and to step from it.
bool HoldsFocus(const PageNode& row, const CView* remembered) {
    const CView* view = row.View();
    return view && (view->Holds(GetFocusChain().GetFocusedView()) || view->Holds(gLastFocusedView.Get()) ||
                    view->Holds(remembered));
}

// Rows made since the chain was filled joined it at its end. Their entries go where their rows stand among the others.
void OrderRowFocus(PageNode& list) {
    if (&list.Root() != gShownPage) return;
    std::vector<CView*> views;
    for (const auto& child : list.children) {
        if (!child->View()) continue;
        ForEachNode(*child, [&](PageNode& node) {
            if (node.widget && node.widget->GetView()->GetFocusable()) views.push_back(node.widget->GetView());
        });
    }
    GetFocusChain().MoveNodes(views);
}

// A short list makes each row that it lacks: one that had a stand-in while the list was long, or one that joined it.
void MakeEveryRow(PageNode& list, CVerticalListContainer& widget) {
    if (std::ranges::all_of(list.children, [](const auto& row) { return row->View() != nullptr; })) return;
    widget.SetReachWatcher({});
    CView& content = *widget.GetContentView();
    if (!InRowOrder(list, content)) return;
    gKeepingRows = true;
    for (size_t first = 0; first < list.children.size(); first += kRowsToAStandIn) {
        if (SharesStandIn(list, first)) SplitSharedStandIn(list, content, BlockOf(list, first), content.GetWidth());
    }
    const std::vector<CView*> following = FollowingSlots(list);
    for (size_t i = 0; i < list.children.size(); ++i) {
        if (!list.children[i]->View()) MakeRow(*list.children[i], content, following[i]);
    }
    OrderRowFocus(list);
    gKeepingRows = false;
}

}  // namespace

bool IsWindowedRowList(const PageNode& node) { return IsRowList(node) && IsWindowedRowCount(node.children.size()); }

bool IsWindowedRowCount(size_t rows) { return rows > kMostRowsAllMade; }

void NoteRowShape(PageNode& row) {
    if (row.rowShape != 0) return;
    uint64_t shape = kShapeSeed;
    ForEachNode(row, [&](PageNode& node) {
        shape = Mix(shape, static_cast<uint64_t>(node.kind));
        shape = Mix(shape, node.style.Value());
        shape = Mix(shape, node.attributes ? node.attributes->size() : 0);
        shape = Mix(shape, node.children.size());
    });
    row.rowShape = shape;
}

void KeepRowsInReach(PageNode& list, const CView* wanted) {
    CVerticalListContainer* widget = ListWidget(list);
    if (!widget || gKeepingRows) return;
    if (!IsWindowedRowList(list)) return MakeEveryRow(list, *widget);
    PageNode* const listNode = &list;
    widget->SetReachWatcher([listNode](const CView* view) { KeepRowsInReach(*listNode, view); });
    CView& content = *widget->GetContentView();
    if (!InRowOrder(list, content)) return;
    gKeepingRows = true;
    const int width = content.GetWidth();
    LearnShapes(list, content, width);
    const std::vector<RowPlace> places = PlaceRows(list, widget->GetLayout(), width);

    const int window = widget->GetViewport().GetHeight();
    const Span shown{-content.GetY(), -content.GetY() + window};
    std::vector<Span> reach{shown.Widened(kReachInWindows * window)};
    std::vector<Span> kept{shown.Widened(kKeptInWindows * window)};
    const CView* remembered = widget->GetView()->GetFocusLink();
    for (const CView* view : {wanted, remembered, static_cast<const CView*>(GetFocusChain().GetFocusedView())}) {
        if (const std::optional<Span> span = SpanOf(places, view)) {
            reach.push_back(span->Widened(kReachInWindows * window));
            kept.push_back(span->Widened(kKeptInWindows * window));
        }
    }
    const auto meets = [](const std::vector<Span>& spans, const Span& span) {
        return std::ranges::any_of(spans, [&](const Span& other) { return other.Meets(span); });
    };
    const auto unmade = [&](const Block& block) {
        return std::all_of(list.children.begin() + static_cast<ptrdiff_t>(block.first),
                           list.children.begin() + static_cast<ptrdiff_t>(block.end),
                           [](const auto& row) { return !row->View(); });
    };
    // Far from every reach, a block whose rows have no slot yet gets a shared stand-in at once, below.
    const auto farAndNew = [&](const Block& block) {
        return block.end - block.first > 1 && !meets(kept, SpanOf(places, block)) &&
               std::all_of(list.children.begin() + static_cast<ptrdiff_t>(block.first),
                           list.children.begin() + static_cast<ptrdiff_t>(block.end),
                           [](const auto& row) { return !SlotOf(*row); });
    };

    for (size_t first = 0; first < places.size(); first += kRowsToAStandIn) {
        const Block block = BlockOf(list, first);
        if (SharesStandIn(list, first) && meets(reach, SpanOf(places, block))) {
            SplitSharedStandIn(list, content, block, width);
        }
    }
    bool made = false;
    const std::vector<CView*> following = FollowingSlots(list);
    for (size_t i = 0; i < places.size(); ++i) {
        PageNode& row = *places[i].row;
        const Span& span = places[i].span;
        if (!row.View() && meets(reach, span)) {
            MakeRow(row, content, following[i]);
            made = true;
        } else if (!row.View() && !row.standIn) {
            if (i % kRowsToAStandIn == 0 && farAndNew(BlockOf(list, i))) {
                i = BlockOf(list, i).end - 1;
                continue;
            }
            StandIn(row, content, following[i], places[i].height, IsShown(list, i));
        } else if (row.View() && !meets(kept, span) && !HoldsFocus(row, remembered)) {
            StandIn(row, content, nullptr, places[i].height, row.View()->IsVisible());
        }
    }
    // From the last block back, so that the slot after each block is at hand.
    CView* after = nullptr;
    const int spacing = widget->GetLayout().GetSpacing();
    for (size_t first = (places.size() - 1) / kRowsToAStandIn * kRowsToAStandIn + kRowsToAStandIn;
         first >= kRowsToAStandIn;) {
        first -= kRowsToAStandIn;
        const Block block = BlockOf(list, first);
        const bool share = block.end - block.first > 1 && !SharesStandIn(list, first) && unmade(block) &&
                           !meets(kept, SpanOf(places, block));
        if (share) ShareStandIn(list, content, block, after, width, spacing);
        if (CView* slot = SlotOf(*list.children[first])) after = slot;
    }
    if (made) OrderRowFocus(list);
    gKeepingRows = false;
}

void RefreshStandIns(PageNode& list) {
    CVerticalListContainer* widget = ListWidget(list);
    if (!widget) return;
    for (size_t first = 0; first < list.children.size(); first += kRowsToAStandIn) {
        const Block block = BlockOf(list, first);
        const bool shared = SharesStandIn(list, first);
        bool refit = false;
        for (size_t i = block.first; i < block.end; ++i) {
            PageNode& row = *list.children[i];
            if (!row.standIn || row.dirty == DirtyLevel::None) continue;
            row.dirty = DirtyLevel::None;
            const VisualState state = ComputeNodeState(row.model);
            const bool shown = state != VisualState::Hidden;
            if (shared) {
                row.model.state = state;  // A refresh of the engine's conditions may have set it already.
                refit = true;
            } else if (row.standIn->IsVisible() != shown) {
                row.standIn->SetVisible(shown);
            }
        }
        if (refit) {
            FitSharedStandIn(list, block, widget->GetContentView()->GetWidth(), widget->GetLayout().GetSpacing());
        }
    }
}

void BringRowIntoReach(PageNode& row) {
    if (row.View() || !row.standIn || !row.parent) return;
    KeepRowsInReach(*row.parent, row.standIn.Get());
}

void ForgetRowWindow(PageNode& list) {
    if (CVerticalListContainer* widget = ListWidget(list)) widget->SetReachWatcher({});
}
