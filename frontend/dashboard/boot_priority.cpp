#include "frontend/dashboard/boot_priority.h"

#include "engine/boot/options/boot_options.h"
#include "engine/values/variables.h"
#include "frontend/bridge/edited_values.h"
#include "frontend/dashboard/brisk_parts.h"
#include "frontend/front_page/boot_panels.h"
#include "frontend/pages/page_manager.h"
#include "gui/widgets/scroll_list_container.h"

namespace {

using Style = BriskStyle;

bool gBootListExpanded = false;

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

}  // namespace

void BuildBootPriorityItems() {
    PageNode& list = BriskNode(Style::BootList);
    FreeChildNodes(list);
    for (const uint16_t number : ElementsOf<uint16_t>(CopyCacheEntry(VariableIndex::kBootOrder))) {
        const BootOptionRecord* option = FindBootOption(number);
        if (!option || option->IsHidden()) continue;
        AppendNode(
            list,
            {.kind = WidgetKind::Button, .style = ItemStyle(number), .model = ModelCode::BootOption, .number = number});
    }

    // The list's widget is made anew, and must come back as high as the panel is now.
    StyleTable styles = BriskStyles();
    if (gBootListExpanded) styles.Set(Style::BootList, {Attr::Height, kExpandedBootListHeight});
    ApplyStyleTable(list, styles);
    list.RaiseDirty(DirtyLevel::Widgets);
}

void StoreBootOrder() {
    const ByteView edited = BytesOfElements(gEditedBootOrder);
    if (!edited.empty() && edited.size() == CopyCacheEntry(VariableIndex::kBootOrder).size()) {
        WriteCacheBytes(gVariableCache, VariableIndex::kBootOrder, 0, edited);
    }
    // Kept, it would undo whatever happens to the order from now on at the next save.
    gEditedBootOrder.clear();
}

void OnBootPriorityList(WidgetBinding& list) { gCurrentFocus = &list; }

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
