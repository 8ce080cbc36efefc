/*
 * Builds the two boot panels. Each starts from a constant template with the fixed parts and an
 * empty list, and the list is then filled with a button for each boot option or boot-now entry.
 * The buttons are added after BuildPage has run, so the style table is applied to the list once
 * more at the end. LoadBootPriorityList can be called again on its own to refresh the order, but
 * only once the panel exists, because it looks up its list there.
 */
#include "frontend/front_page/boot_panels.h"

#include <algorithm>

#include "engine/boot/options/boot_now.h"
#include "frontend/dialogs/confirm_box.h"
#include "frontend/front_page/front_page_style.h"
#include "frontend/pages/page_template.h"
#include "uefi/base/variable.h"

PageNode* gBootPriorityPanel = nullptr;
PageNode* gBbsMenuPanel = nullptr;

namespace {

using Style = FrontStyle;
using enum WidgetKind;

// Rows refer to their parent by id, so an id is given only to the root and to the list that is
// looked up later. The plus sign turns the empty lambda into a plain function pointer.
constexpr PageTemplateRow kBootPriorityPanel[] = {
    {.id = Style::Root, .kind = Page, .style = Style::Root, .model = ModelCode::BootPriorityPage},
    {.parent = Style::Root, .kind = StateImage, .style = Style::Background},
    {.parent = Style::Root, .kind = StateImage, .style = Style::Logo},
    {.parent = Style::Root, .kind = TextItem, .style = Style::Title, .text = Str::BootPanelTitle},
    {.parent = Style::Root, .kind = TextItem, .style = Style::Heading, .text = Str::BootOrderHeading},
    {.parent = Style::Root, .kind = TextItem, .style = Style::HeadingHint, .text = Str::BootOrderHint},
    {.id = Style::BootOrderList,
     .parent = Style::Root,
     .kind = ScrollList,
     .style = Style::BootOrderList,
     .handler = +[] {},
     .model = ModelCode::BootOrderList},
    {.parent = Style::Root,
     .kind = Button,
     .style = Style::PanelButton,
     .text = Str::SaveBootOrder,
     .handler = ConfirmWriteBootOrder},
};

constexpr PageTemplateRow kBbsMenuPanel[] = {
    {.id = Style::Root, .kind = Page, .style = Style::Root, .model = ModelCode::BbsMenuPage},
    {.parent = Style::Root, .kind = StateImage, .style = Style::Background},
    {.parent = Style::Root, .kind = StateImage, .style = Style::Logo},
    {.parent = Style::Root, .kind = TextItem, .style = Style::Title, .text = Str::BbsMenuTitle},
    {.id = Style::EntryList, .parent = Style::Root, .kind = VerticalList, .style = Style::EntryList},
    {.parent = Style::Root,
     .kind = Button,
     .style = Style::PanelButton,
     .text = Str::ExitEsc,
     .handler = ConfirmLeaveBbsMenu},
};

Style OptionStyle(BootOptionKind kind) {
    switch (kind) {
        case BootOptionKind::Floppy: return Style::FloppyOption;
        case BootOptionKind::CdRom: return Style::DiscOption;
        case BootOptionKind::Usb: return Style::UsbOption;
        default: return Style::DiskOption;
    }
}

// The number travels in the item's model and ties the button to its boot option or list entry. The
// node is returned so that a caller can still set its text.
PageNode& AppendItem(PageNode& list, Style style, ModelCode code, uint16_t number) {
    PageNode& item = AppendNode(list, {.kind = Button, .style = style, .model = code, .number = number});
    item.selectable = true;
    return item;
}

}  // namespace

BootOptionKind GetBootOptionKind(uint16_t optionNumber) {
    const BootOptionRecord* option = FindBootOption(optionNumber);
    // An option that cannot be found still gets a picture, that of a hard disk.
    if (!option) return BootOptionKind::HardDisk;
    if (const auto type = option->BbsType()) {
        // The stored type can be a number outside the enum, so it is compared with the known
        // kinds: 3 gives CdRom, while 6 falls back to HardDisk.
        const BootOptionKind kind{*type};
        const bool known =
            kind == BootOptionKind::Floppy || kind == BootOptionKind::CdRom || kind == BootOptionKind::Usb;
        return known ? kind : BootOptionKind::HardDisk;
    }
    // Without a BBS type only the first node of the device path is examined, so the answer here is
    // CdRom or HardDisk, never Floppy or Usb.
    const auto nodes = option->devicePath.Nodes();
    const bool onDisc = !nodes.empty() && nodes.front().kind == DeviceNodeKind::CdRom;
    return onDisc ? BootOptionKind::CdRom : BootOptionKind::HardDisk;
}

EFI_STATUS LoadBootPriorityList() {
    PageNode& list = *FindNodeById(gBootPriorityPanel, Style::BootOrderList);
    // The old items go first, so a reload replaces the list instead of adding to it. When
    // BootOrder is missing, the list therefore stays empty.
    FreeChildNodes(list);
    const std::optional<Bytes> order = ReadVariable(u"BootOrder");
    if (!order) return EFI_NOT_FOUND;
    for (const uint16_t number : ElementsOf<uint16_t>(*order)) {
        AppendItem(list, OptionStyle(GetBootOptionKind(number)), ModelCode::BootOption, number);
    }
    ApplyStyleTable(list, FrontPageStyles());
    return EFI_SUCCESS;
}

void BuildBootPriorityPanel() {
    BuildPage(gBootPriorityPanel, kBootPriorityPanel, FrontPageStyles());
    LoadBootPriorityList();
}

void BuildBbsMenuPanel() {
    BuildPage(gBbsMenuPanel, kBbsMenuPanel, FrontPageStyles());
    // Has to run before the loop, which is bounded by the size of gBootNowList.
    BuildBootNowList();
    PageNode& list = *FindNodeById(gBbsMenuPanel, Style::EntryList);
    // The list is built from 16-bit indices, so each entry's number fits the model's.
    const std::vector<BootNowTarget> entries = ListBootNowEntries();
    // The shorter of the two lists sets the limit. An entry without a name is left out but the
    // numbering does not close up: if entry 1 has none, the buttons carry 0 and 2.
    for (size_t entry = 0; entry < std::min(gBootNowList.size(), entries.size()); ++entry) {
        if (const auto name = BootNowEntryName(entries[entry])) {
            const auto number = static_cast<uint16_t>(entry);
            AppendItem(list, Style::Entry, ModelCode::BootNowEntry, number).model.payload.text = name;
        }
    }
    ApplyStyleTable(list, FrontPageStyles());
}
