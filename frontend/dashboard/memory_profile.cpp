/*
 * Connects the dashboard's profile selector with the board's memory profile protocol. A refresh
 * looks up the service, lists the profiles it offers and selects the current one; a commit sends
 * the new choice back at once. Both then update the description beside the selector. The service
 * is located anew each time, and without one only "Disabled" is listed.
 */
#include "frontend/dashboard/memory_profile.h"

#include "frontend/dashboard/brisk_parts.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/vendor/board_information.h"

namespace {

// Null when the board has no profile to offer.
MemoryProfileProtocol* FindProfiles() {
    auto* service = Locate<MemoryProfileProtocol>();
    const MemoryProfileKind kind = service ? service->GetKind() : MemoryProfileKind::None;
    // A kind beyond Both is treated like None, so EntriesOf only meets kinds it can list.
    return kind != MemoryProfileKind::None && kind <= MemoryProfileKind::Both ? service : nullptr;
}

// "Disabled" is always the last.
std::vector<Str> EntriesOf(const MemoryProfileProtocol* service) {
    const MemoryProfileKind kind = service ? service->GetKind() : MemoryProfileKind::None;
    std::vector<Str> entries;
    if (kind == MemoryProfileKind::First || kind == MemoryProfileKind::Both) entries.push_back(Str::MemoryProfile1);
    if (kind == MemoryProfileKind::Second || kind == MemoryProfileKind::Both) entries.push_back(Str::MemoryProfile2);
    entries.push_back(Str::MemoryProfileDisabled);
    return entries;
}

// Without a text of its own the item shows "Disabled", in the current language.
void ShowDescription(const MemoryProfileProtocol* service, const ListSource& list) {
    PageNode& node = BriskNode(BriskStyle::MemoryProfileText);
    node.model.payload.text.reset();
    node.RaiseDirty(DirtyLevel::Content);
    if (!service || list.textIds[list.selected] == Str::MemoryProfileDisabled) return;
    const std::u16string description = Ucs2Field(BytesOf(service->description));
    // The board's own "Disabled" is dropped in favour of the translated text.
    if (description != u"Disabled") node.model.payload.text = description;
}

}  // namespace

void RefreshMemoryProfileSelector(bool forceDisabled) {
    MemoryProfileProtocol* service = FindProfiles();
    uint8_t choice = MemoryProfileProtocol::kNoChoice;
    // Forcing changes only what is shown; nothing is written to the service.
    if (service && !forceDisabled) service->Get(&choice);

    PageNode& selector = BriskNode(BriskStyle::MemoryProfileSelector);
    ListSource& list = selector.model.payload.list;
    list.textIds = EntriesOf(service);
    // A choice outside the list selects the last entry.
    list.selected = choice < list.textIds.size() ? choice : static_cast<uint16_t>(list.textIds.size() - 1);
    selector.RaiseDirty(DirtyLevel::Content);
    ShowDescription(service, list);
}

void OnMemoryProfileCommit(WidgetBinding& selector) {
    gCurrentFocus = &selector;
    const ListSource& list = selector.payload.list;
    MemoryProfileProtocol* service = FindProfiles();
    if (!service || list.selected >= list.textIds.size()) return;
    // The service gets the position in the list, not a profile number: when only the second
    // profile is offered, 0 stands for it and 1 for "Disabled".
    service->Set(static_cast<uint8_t>(list.selected));
    ShowDescription(service, list);
    RedrawNodeTree(BriskNode(BriskStyle::MemoryProfile));
}
