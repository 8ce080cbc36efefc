#include "frontend/dashboard/boot_priority.h"

#include <algorithm>
#include <utility>

#include "engine/boot/options/boot_options.h"
#include "engine/values/variables.h"
#include "frontend/bridge/edited_values.h"
#include "frontend/dashboard/brisk_parts.h"
#include "frontend/front_page/boot_panels.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "gui/framework/focus_chain.h"
#include "gui/framework/root_component.h"
#include "gui/widgets/scroll_list_container.h"

namespace {

using Style = BriskStyle;

bool gBootListExpanded = false;

// The listed options, first to last, as the user has dragged them. Only those near the window have an item, a node
// with the widget that shows it: thousands of boot options would otherwise take megabytes.
std::vector<uint16_t> gListedOptions;
// The place in gListedOptions of each child of the list's node, which stand in the order of their places.
std::vector<size_t> gItemPlaces;
std::optional<StyleTable> gItemStyles;
bool gKeepingItems = false;

// Items are made as far as this many screen heights beyond either edge of the window, and of the focused item: the
// pointer drags an item no further than the screen is high, so every item that a drag passes is made. Those made stay
// until they lie twice as far, so that an item at the edge is not made and given back at each step of a scroll.
constexpr int kReachInScreens = 1;
constexpr int kKeptInScreens = 2 * kReachInScreens;

// The look of each kind of boot option, indexed by its number: the device types of the BIOS Boot Specification, with
// the reserved ones looking alike.
constexpr Style kItemStyles[] = {
    Style::OtherItem, Style::FloppyItem,  Style::DiskItem,  Style::CdItem,    Style::PcCardItem,
    Style::UsbItem,   Style::NetworkItem, Style::OtherItem, Style::OtherItem, Style::OtherItem,
};

Style ItemStyle(uint16_t optionNumber) {
    const auto kind = static_cast<size_t>(GetBootOptionKind(optionNumber));
    return kind < std::size(kItemStyles) ? kItemStyles[kind] : Style::OtherItem;
}

PageNode& ListNode() { return BriskNode(Style::BootList); }

// A stretch of places, first to last.
struct Places {
    size_t first;
    size_t last;

    bool Holds(size_t place) const { return first <= place && place <= last; }
};

// Where the list's items lie along its content, which its window shows from `top` on.
struct ItemGrid {
    int start;
    int pitch;
    int top;
    int window;

    int TopOf(size_t place) const { return start + static_cast<int>(place) * pitch; }

    // The places of the items that meet the content from `from` to `to`, among `count` items.
    Places Meeting(int from, int to, size_t count) const {
        const auto placeAt = [&](int position) {
            const int place = position <= start ? 0 : (position - start) / pitch;
            return std::min(static_cast<size_t>(place), count - 1);
        };
        return {placeAt(from), placeAt(to)};
    }

    // The items within `reach` of the window, and of the item at `place` if there is one.
    std::vector<Places> InReach(int reach, std::optional<size_t> place, size_t count) const {
        std::vector<Places> places{Meeting(top - reach, top + window + reach, count)};
        if (place) places.push_back(Meeting(TopOf(*place) - reach, TopOf(*place) + pitch + reach, count));
        return places;
    }
};

bool AnyHolds(const std::vector<Places>& spans, size_t place) {
    return std::ranges::any_of(spans, [&](const Places& span) { return span.Holds(place); });
}

// The list remembers the item that had the focus last, by its view, to take the focus back to it and to step from it.
bool HoldsFocus(const PageNode& item, const CView* remembered) {
    const CView* view = item.View();
    return view && (view->Holds(GetFocusChain().GetFocusedView()) || view->Holds(gLastFocusedView.Get()) ||
                    view->Holds(remembered));
}

std::optional<size_t> FocusedPlace(const PageNode& list, const CView* remembered) {
    for (size_t i = 0; i < list.children.size(); ++i) {
        if (HoldsFocus(*list.children[i], remembered)) return gItemPlaces[i];
    }
    return std::nullopt;
}

// The places that should have an item: those in reach, and those made that are still kept or hold the focus.
std::vector<size_t> WantedPlaces(const PageNode& list, const std::vector<Places>& reach,
                                 const std::vector<Places>& kept, const CView* remembered) {
    std::vector<size_t> wanted;
    for (size_t i = 0; i < list.children.size(); ++i) {
        if (AnyHolds(kept, gItemPlaces[i]) || HoldsFocus(*list.children[i], remembered))
            wanted.push_back(gItemPlaces[i]);
    }
    for (const Places& span : reach) {
        for (size_t place = span.first; place <= span.last; ++place) wanted.push_back(place);
    }
    std::ranges::sort(wanted);
    const auto [end, last] = std::ranges::unique(wanted);
    wanted.erase(end, last);
    return wanted;
}

void FreeItemsBut(PageNode& list, const std::vector<size_t>& wanted) {
    for (size_t i = list.children.size(); i-- > 0;) {
        if (std::ranges::binary_search(wanted, gItemPlaces[i])) continue;
        FreeNode(*list.children[i]);
        gItemPlaces.erase(gItemPlaces.begin() + static_cast<ptrdiff_t>(i));
    }
}

// Makes the item of the place, where the order of places puts it among the list's children and their views.
void MakeItem(PageNode& list, CView& content, size_t place) {
    const uint16_t number = gListedOptions[place];
    const auto index = std::ranges::lower_bound(gItemPlaces, place) - gItemPlaces.begin();
    AppendNode(
        list,
        {.kind = WidgetKind::Button, .style = ItemStyle(number), .model = ModelCode::BootOption, .number = number});
    std::rotate(list.children.begin() + index, list.children.end() - 1, list.children.end());
    gItemPlaces.insert(gItemPlaces.begin() + index, place);

    PageNode& item = *list.children[static_cast<size_t>(index)];
    ApplyStyleTable(item, *gItemStyles);
    CreateNodeWidgets(item);
    CView* view = item.View();
    if (!view) return;
    view->SetId(number);  // What the list commits after a drop.
    const bool last = static_cast<size_t>(index) + 1 == list.children.size();
    if (!last) content.MoveChildBefore(view, list.children[static_cast<size_t>(index) + 1]->View());
}

// Items made since the focus chain was filled joined it at its end. Their entries go where they stand in the list.
void OrderItemFocus(PageNode& list) {
    if (&list.Root() != gShownPage) return;
    std::vector<CView*> views;
    for (const auto& item : list.children) {
        if (CView* view = item->View(); view && view->GetFocusable()) views.push_back(view);
    }
    GetFocusChain().MoveNodes(views);
}

// Makes the items in reach of the window and of the focused item, and gives back those far from both.
void KeepItemsInReach() {
    PageNode& list = ListNode();
    auto* widget = list.WidgetAs<CScrollListContainer>();
    if (!widget || gKeepingItems || gListedOptions.empty() || !gItemStyles) return;
    gKeepingItems = true;
    CView& content = *widget->GetContentView();
    if (list.children.empty()) MakeItem(list, content, 0);  // The first item gives the length of every one.
    const int pitch = widget->GetItemPitch();
    if (pitch > 0) {
        const ItemGrid grid{widget->GetItemsStart(), pitch, -content.GetY(), widget->GetViewport().GetHeight()};
        const int screen = GetRootComponent().GetScreenHeight();
        const CView* remembered = widget->GetView()->GetFocusLink();
        const std::optional<size_t> focused = FocusedPlace(list, remembered);
        const size_t count = gListedOptions.size();
        const std::vector<size_t> wanted =
            WantedPlaces(list, grid.InReach(kReachInScreens * screen, focused, count),
                         grid.InReach(kKeptInScreens * screen, focused, count), remembered);
        FreeItemsBut(list, wanted);
        const size_t made = list.children.size();
        for (const size_t place : wanted) {
            if (!std::ranges::binary_search(gItemPlaces, place)) MakeItem(list, content, place);
        }
        widget->SetItemPlaces(count, gItemPlaces);
        if (list.children.size() != made) OrderItemFocus(list);
    }
    gKeepingItems = false;
}

// After a drop the widget's items stand in a new order, which the nodes and the listed options follow.
void TakeDroppedOrder(PageNode& list) {
    const auto* widget = list.WidgetAs<CScrollListContainer>();
    if (!widget) return;
    const ItemOrder order = widget->GetOrder();
    if (order.size() != list.children.size()) return;
    const auto placeInOrder = [&](const std::unique_ptr<PageNode>& item) {
        return std::ranges::find(order, item->model.payload.number) - order.begin();
    };
    std::ranges::sort(list.children, {}, placeInOrder);
    for (size_t i = 0; i < order.size(); ++i) gListedOptions[gItemPlaces[i]] = order[i];
    StoreDraggedBootOrder(gListedOptions);
}

}  // namespace

void BuildBootPriorityItems() {
    PageNode& list = ListNode();
    FreeChildNodes(list);
    gItemPlaces.clear();
    gListedOptions.clear();
    for (const uint16_t number : ElementsOf<uint16_t>(CopyCacheEntry(VariableIndex::kBootOrder))) {
        const BootOptionRecord* option = FindBootOption(number);
        if (option && !option->IsHidden()) gListedOptions.push_back(number);
    }

    // The list's widget is made anew, and must come back as high as the panel is now.
    StyleTable styles = BriskStyles();
    if (gBootListExpanded) styles.Set(Style::BootList, {Attr::Height, kExpandedBootListHeight});
    ApplyStyleTable(list, styles);
    gItemStyles = std::move(styles);
    list.RaiseDirty(DirtyLevel::Widgets);
}

void ShowBootPriorityItems() {
    auto* widget = ListNode().WidgetAs<CScrollListContainer>();
    if (!widget) return;
    widget->SetWindowWatcher(KeepItemsInReach);
    KeepItemsInReach();
}

void ReleaseBootPriorityItems() {
    PageNode& list = ListNode();
    if (auto* widget = list.WidgetAs<CScrollListContainer>()) {
        widget->SetWindowWatcher({});
        widget->SetItemPlaces(0, {});
    }
    FreeChildNodes(list);
    std::exchange(gItemPlaces, {});  // Assigning {} would keep the room.
    std::exchange(gListedOptions, {});
    gItemStyles.reset();
}

void StoreBootOrder() {
    const ByteView edited = BytesOfElements(gEditedBootOrder);
    if (!edited.empty() && edited.size() == CopyCacheEntry(VariableIndex::kBootOrder).size()) {
        WriteCacheBytes(gVariableCache, VariableIndex::kBootOrder, 0, edited);
    }
    // Kept, it would undo whatever happens to the order from now on at the next save.
    gEditedBootOrder.clear();
}

void OnBootPriorityList(WidgetBinding& list, NodeEvent event) {
    gCurrentFocus = &list;
    if (event.action == NodeAction::Activated) TakeDroppedOrder(*list.node);
}

void OnSwitchAll(WidgetBinding& button) {
    gCurrentFocus = &button;
    gBootListExpanded = !gBootListExpanded;

    CView& tuning = *BriskNode(Style::TuningPanel).View();
    tuning.SetHitTestable(!gBootListExpanded);
    tuning.SetSuppressParentLayout(gBootListExpanded);
    tuning.SetVisible(!gBootListExpanded);
    tuning.SetHeight(gBootListExpanded ? 0 : ScaleY(kTuningPanelHeight));

    CView& panel = *BriskNode(Style::BootPanel).View();
    panel.SetY(gBootListExpanded ? 0 : ScaleY(kBootPanelY));
    panel.SetHeight(ScaleY(gBootListExpanded ? kExpandedBootPanelHeight : kBootPanelHeight));

    PageNode& list = BriskNode(Style::BootList);
    list.View()->SetHeight(ScaleY(gBootListExpanded ? kExpandedBootListHeight : kBootListHeight));
    list.WidgetAs<CScrollListContainer>()->ResetScrollList();
}

void ResetBootPriorityPanel() {
    gBootListExpanded = false;
    gEditedBootOrder.clear();
}
