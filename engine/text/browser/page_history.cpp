#include "engine/text/browser/page_history.h"

#include <algorithm>

#include "engine/text/browser/application.h"

namespace {

// A page by what outlasts the renewal of its form set.
struct PageHistoryEntry {
    EFI_HII_HANDLE handle;
    uint16_t formId;

    bool operator==(const PageHistoryEntry&) const = default;
};

// Each page was entered from the one before it.
std::vector<PageHistoryEntry> gHistory;
size_t gBasePage = 0;

std::optional<PageHistoryEntry> EntryFor(size_t index) {
    const PageObject* page = gApplication ? gApplication->Page(index) : nullptr;
    if (!page) return std::nullopt;
    return PageHistoryEntry{page->Record().hiiHandle, page->Record().formId};
}

}  // namespace

EFI_STATUS PushPageHistory(size_t fromPage, size_t toPage) {
    if (fromPage == toPage) return EFI_SUCCESS;
    const auto entry = EntryFor(toPage);
    if (!entry) return EFI_ABORTED;
    if (gHistory.empty()) gBasePage = toPage;
    gHistory.erase(std::ranges::find(gHistory, *entry), gHistory.end());
    gHistory.push_back(*entry);
    return EFI_SUCCESS;
}

void DropPageHistory() { gHistory.clear(); }

std::optional<uint16_t> FindPageLinkTarget(size_t page) {
    const auto entry = std::find(gHistory.begin(), gHistory.end(), EntryFor(page));
    if (entry == gHistory.begin() || entry == gHistory.end()) return std::nullopt;
    for (size_t index = gBasePage; index < gPageList.size(); ++index) {
        if (EntryFor(index) == *std::prev(entry)) return static_cast<uint16_t>(index);
    }
    return std::nullopt;
}
