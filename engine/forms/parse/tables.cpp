#include "engine/forms/parse/tables.h"

#include <algorithm>

#include "engine/forms/callbacks.h"
#include "engine/forms/parse/blob.h"
#include "engine/text/browser/services.h"
#include "engine/values/control_values.h"
#include "uefi/base/event.h"

namespace {

// The root page leaves a wider gap before this entry, counted from 0.
constexpr size_t kRootEntryAfterGap = 7;

struct RefreshEvent {
    const ControlRecord* control;
    Event event;
};

std::deque<ControlRecord> gControlArea;
std::deque<ControlRecord*> gRemovedControls;
std::vector<uint16_t> gRetiredPages;
std::vector<RefreshEvent> gRefreshEvents;
size_t gRootEntryCount = 0;

void OnRefreshEvent(EFI_EVENT, void* context) {
    const auto& control = *static_cast<const ControlRecord*>(context);
    RefreshControlValue(control);
    if (control.IsInteractive()) {
        SnapshotControlValue(&control);
        CallDriverCallback(control, DriverAction::Change);
    }
    const PageRecord* shown = PageBrowserCurrentPage();
    if (shown && shown->number == control.page) RedrawPageBrowser();
}

// Rows of the front end may still point at a removed control, and must find the same kind of control there.
bool SameShape(const ControlRecord& a, const ControlRecord& b) {
    return a.type == b.type && a.storageWidth == b.storageWidth && a.defaultEntries.size() == b.defaultEntries.size();
}

}  // namespace

void ResetTables() {
    CloseRefreshEvents();
    gPageList.clear();
    for (const BlobPage& page : gSetupData.pages) gPageList.push_back(page.record);
    gVariableList = gSetupData.variables;
    gFormSetList = gSetupData.formSets;
    gRemovedControls.clear();
    gRetiredPages.clear();
    gControlArea.clear();
    gRootEntryCount = 0;
}

uint16_t GetFormSetIndex(const FormSetRecord& formSet) {
    const size_t index = std::ranges::find(gFormSetList, formSet) - gFormSetList.begin();
    if (index == gFormSetList.size()) gFormSetList.push_back(formSet);
    return static_cast<uint16_t>(index);
}

uint16_t ClaimPage(const PageRecord& page, size_t controlCount) {
    std::erase_if(gRetiredPages, [](uint16_t number) { return gPageList[number].hiiHandle != kRemovalPending; });
    const auto retired = std::ranges::find_if(gRetiredPages, [&](uint16_t number) {
        return gPageList[number].formId == page.formId && gPageList[number].controls.size() == controlCount;
    });
    const auto number = retired != gRetiredPages.end() ? *retired : static_cast<uint16_t>(gPageList.size());
    if (number == gPageList.size()) gPageList.emplace_back();
    gPageList[number] = page;
    gPageList[number].number = number;
    return number;
}

ControlRecord* AddControlRecord(ControlRecord control) {
    const auto slot =
        std::ranges::find_if(gRemovedControls, [&](auto* removed) { return SameShape(*removed, control); });
    if (slot == gRemovedControls.end()) return &gControlArea.emplace_back(std::move(control));
    ControlRecord* record = *slot;
    gRemovedControls.erase(slot);
    *record = std::move(control);
    return record;
}

void AddControlToPage(PageRecord& page, ControlRecord control) {
    control.page = page.number;
    ControlRecord* record = page.controls.emplace_back(AddControlRecord(std::move(control)));
    if (!(record->flags & ControlFlag::kRefreshEvent)) return;
    if (const IfrOp refreshId = record->ifr.FindInScope(IfrOpcode::RefreshId)) {
        gRefreshEvents.push_back({record, Event::InGroup(refreshId.Guid(IfrField::kOperand), OnRefreshEvent, record)});
    }
}

void RetirePage(PageRecord& page) {
    std::erase_if(gRefreshEvents, [&](const RefreshEvent& entry) { return entry.control->page == page.number; });
    for (ControlRecord* control : page.controls) {
        control->hiiHandle = nullptr;
        gRemovedControls.push_back(control);
    }
    page.hiiHandle = kRemovalPending;
    gRetiredPages.push_back(page.number);
}

void AddRootEntry(const PageRecord& page, ControlRecord link) {
    PageRecord& root = gPageList.front();
    for (ControlRecord* entry : root.controls) {
        // A form set that is parsed again keeps its entry.
        if (link.ifr || entry->ifr || entry->type != ControlType::PageLink || entry->hiiHandle != page.hiiHandle)
            continue;
        entry->destinationPage = page.number;
        return;
    }

    // The first record of all serves as the blank line between entries.
    if (gControlArea.empty()) gControlArea.emplace_back();
    root.controls.insert(root.controls.end(), gRootEntryCount == kRootEntryAfterGap ? 2 : 1, &gControlArea.front());
    link.hiiHandle = page.hiiHandle;
    link.type = ControlType::PageLink;
    link.destinationPage = page.number;
    link.flags = ControlFlag::kVisible;
    AddControlToPage(root, std::move(link));
    CountRootEntry();
}

void CountRootEntry() { ++gRootEntryCount; }

void CloseRefreshEvents() { gRefreshEvents.clear(); }
