#include "engine/forms/form_sets.h"

#include <algorithm>

#include "engine/forms/parse/blob.h"
#include "engine/forms/parse/blob_merge.h"
#include "engine/forms/parse/form_set_parser.h"
#include "engine/forms/parse/links.h"
#include "engine/forms/parse/package_notices.h"
#include "engine/forms/parse/tables.h"
#include "engine/front_end.h"
#include "engine/text/page_defaults.h"
#include "engine/values/firmware_values.h"
#include "engine/values/variables.h"
#include "uefi/base/variable.h"

namespace {

constexpr VariableId kDynamicPageCount{u"DynamicPageCount", "B63BF800-F267-4F55-9217-E97FB3B69846"_guid};

std::vector<FormSetItem> gFormSetItems;
bool gTablesMerged = false;

auto FindItemPlace(EFI_HII_HANDLE handle) {
    return std::ranges::find(gFormSetItems, handle, [](auto& item) { return item.package.hiiHandle; });
}

FormSetItem* FindItem(EFI_HII_HANDLE handle) {
    const auto item = FindItemPlace(handle);
    return item == gFormSetItems.end() ? nullptr : &*item;
}

void Parse(FormSetItem& item) {
    item.parsed = true;
    item.listed = !EFI_ERROR(ParseFormSet(item.package)) && !gSetupData.Describes(item.package.Identity().guid);
}

void StoreDynamicPageCount() {
    const uint64_t count = std::ranges::count_if(gFormSetItems, &FormSetItem::listed);
    // Held in memory when the store refuses it, so that the pages shown are always the ones listed.
    KeepFirmwareValueAs(kDynamicPageCount, count);
    RefreshCacheEntry(VariableIndex::kDynamicPageCount);
}

// Returns the form that the front end is showing, when it is one of those removed.
std::optional<uint16_t> RemoveDynamicFormSet(EFI_HII_HANDLE handle) {
    std::optional<uint16_t> lostFormId;
    for (PageRecord& page : gPageList) {
        if (page.hiiHandle != handle) continue;
        if (page.number == FrontEndCurrentPage()) lostFormId = page.formId;
        RetireTabNode(page);
        RetirePage(page);
    }
    return lostFormId;
}

// The values that a driver kept have gone with it: a save must not try to route them.
void ReleaseVariables(EFI_HII_HANDLE handle) {
    for (uint32_t index = 0; index < gVariableList.size(); ++index) {
        if (gVariableList[index].hiiHandle != handle || IsPlainVariable(index)) continue;
        gVariableList[index].hiiHandle = nullptr;
        for (ValueCache* cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) {
            if (index < cache->size()) (*cache)[index].clear();
        }
    }
}

// Pages that no replacement has claimed are gone for good.
void FinishFormSetUpdate() {
    for (PageRecord& page : gPageList) {
        if (page.hiiHandle != kRemovalPending) continue;
        page.hiiHandle = nullptr;
        page.controls.clear();
    }
}

// A new variable takes its controls' defaults only where its storage has no value.
void LoadValuesOf(EFI_HII_HANDLE handle, size_t oldVariableCount) {
    GrowValueCaches(oldVariableCount);
    for (const PageRecord& page : gPageList) {
        if (page.hiiHandle == handle) StorePageDefaults(page, static_cast<uint32_t>(oldVariableCount - 1));
    }
    for (uint32_t index = 0; index < gVariableList.size(); ++index) {
        const bool isNew = index >= oldVariableCount || gVariableCache[index].empty();
        if (isNew && gVariableList[index].hiiHandle == handle) AcceptLoadedValue(index);
    }
}

void ShowUpdatedPages(EFI_HII_HANDLE handle, std::optional<uint16_t> lostFormId) {
    RebindFormsetPages();
    uint16_t returnPage = DriverPageParent();
    for (PageRecord& page : gPageList) {
        if (page.hiiHandle != handle) continue;
        if ((page.flags & PageFlag::kDriverPage) && !page.parent) page.parent = DriverPageParent();
        if (page.formId == lostFormId) returnPage = page.number;
        BuildPageItemList(page.number, page.number + 1);
    }
    if (lostFormId) returnPage ? SwitchToTab(returnPage) : ShowStartTab();
}

// Brings the tables in line with what the HII database holds for a handle now, whatever happened to it in between.
void ApplyNotice(const PackageNotice& notice) {
    if (!notice.isNewList && !FindItem(notice.handle)) return;
    const size_t oldVariableCount = gVariableList.size();
    const auto lostFormId = RemoveDynamicFormSet(notice.handle);
    // The replacement takes the place of the old item, so that the form set keeps its place in the lists.
    const size_t place = FindItemPlace(notice.handle) - gFormSetItems.begin();
    std::erase_if(gFormSetItems, [&](const FormSetItem& item) { return item.package.hiiHandle == notice.handle; });
    auto package = ExportFormPackage(notice.handle);
    if (!package || notice.isNewList) ReleaseVariables(notice.handle);
    if (package) {
        const auto at = gFormSetItems.begin() + static_cast<ptrdiff_t>(std::min(place, gFormSetItems.size()));
        Parse(*gFormSetItems.insert(at, FormSetItem{std::move(*package)}));
    }
    FinishFormSetUpdate();
    ResolveRefTargets();
    StoreDynamicPageCount();
    LoadValuesOf(notice.handle, oldVariableCount);
    ShowUpdatedPages(notice.handle, lostFormId);
}

}  // namespace

EFI_STATUS ParseAllFormSets() {
    if (gTablesMerged) FreeMergedTables();
    if (const EFI_STATUS status = StartPackageNotices(); EFI_ERROR(status)) return status;

    for (FormPackage& package : CollectFormPackages()) gFormSetItems.push_back({std::move(package)});
    gTablesMerged = true;
    MergeBlobPages(gFormSetItems);
    for (FormSetItem& item : gFormSetItems) {
        if (!item.parsed) Parse(item);
    }
    ResolveRefTargets();
    StoreDynamicPageCount();
    FitValueCaches();
    return EFI_SUCCESS;
}

void FreeMergedTables() {
    StopPackageNotices();
    gFormSetItems.clear();
    gTablesMerged = false;
    ResetTables();
    FitValueCaches();
    FreeCacheTemplate();
}

std::optional<FormSetTitle> GetFormSetTitleTokens(EFI_HII_HANDLE handle) {
    const FormSetItem* item = FindItem(handle);
    if (!item) return std::nullopt;
    const IfrOp formSet = item->package.FormSet();
    return FormSetTitle{GetTitleToken(formSet), formSet.U16(IfrField::kFormSetHelp)};
}

std::vector<PageRecord*> ListDriverPages() {
    // Each page's form set is looked up once, not at every comparison of the sort.
    std::vector<std::pair<ptrdiff_t, PageRecord*>> placed;
    for (PageRecord& page : gPageList) {
        if (!(page.flags & PageFlag::kDriverPage) || !page.IsLive()) continue;
        placed.emplace_back(FindItemPlace(page.hiiHandle) - gFormSetItems.begin(), &page);
    }
    std::ranges::stable_sort(placed, {}, [](const auto& entry) { return entry.first; });
    std::vector<PageRecord*> pages;
    pages.reserve(placed.size());
    for (const auto& entry : placed) pages.push_back(entry.second);
    return pages;
}

void DrainPendingPackageNotifies() {
    if (!IsPackageNotifyPending()) return;
    for (const PackageNotice& notice : TakePackageNotices()) ApplyNotice(notice);
}

void DropPendingPackageNotifies() { TakePackageNotices(); }
