#include "engine/forms/parse/blob_merge.h"

#include <algorithm>
#include <utility>

#include "engine/forms/parse/blob.h"
#include "engine/forms/parse/form_set_parser.h"
#include "engine/forms/parse/question.h"
#include "engine/forms/parse/tables.h"
#include "uefi/vendor/setup_variable.h"

namespace {

// The forms of the board's form set that get an entry on the root page: its tabs.
constexpr uint16_t kPromotedFormIds[] = {0x2713, 0x2714, 0x2719, 0x271A, 0x271D, 0x271F, 0x2721, 0x2722};

// The blob's root page was built from a package that holds, from this offset on, a link for each top-level page.
constexpr size_t kFirstRootLinkOffset = 27;
constexpr uint8_t kRootLinkLength = 15;

void GiveLinkIfr(ControlRecord& control, uint16_t prompt, uint16_t help) {
    ByteWriter out;
    out.Write(IfrOpcode::Ref).U8(kRootLinkLength).U16(prompt).U16(help);
    control.ifrOwner = std::make_shared<Bytes>(out.Fill(kRootLinkLength - out.Size()).Take());
    control.ifr = IfrOp(*control.ifrOwner);
}

FormSetItem* FindItem(std::vector<FormSetItem>& items, const PageRecord& page) {
    const FormSetRecord& formSet = gSetupData.formSets[page.formSetIndex];
    for (FormSetItem& item : items) {
        if (item.package.FormSet().Guid(IfrField::kFormSetGuid) != formSet.guid) continue;
        if (item.package.Identity() == formSet && item.package.HasForm(page.formId)) return &item;
    }
    return nullptr;
}

bool IsStale(const FormPackage& package) {
    const FormSetRecord identity = package.Identity();
    for (size_t index = 1; index < gSetupData.formSets.size() && index <= gSetupData.packageLengths.size(); ++index) {
        if (gSetupData.formSets[index] == identity && gSetupData.packageLengths[index - 1] != package.bytes->size()) {
            return true;
        }
    }
    return false;
}

void MergeRootPage(std::vector<FormSetItem>& items) {
    std::vector<BlobControl> controls = gSetupData.pages.front().controls;
    size_t linkOffset = kFirstRootLinkOffset;
    for (const BlobPage& page : std::span{gSetupData.pages}.subspan(1)) {
        if (page.record.parent != 0) continue;
        CountRootEntry();
        const FormSetItem* item = FindItem(items, page.record);
        if (!item) continue;
        const IfrOp formSet = item->package.FormSet();
        for (auto& [control, ifrOffset, conditionOffset] : controls) {
            control.flags &= ~ControlFlag::kVisible;
            if (ifrOffset == linkOffset)
                GiveLinkIfr(control, GetTitleToken(formSet), formSet.U16(IfrField::kFormSetHelp));
            if (ifrOffset == linkOffset || control.type == ControlType::None)
                control.hiiHandle = item->package.hiiHandle;
        }
        linkOffset += kRootLinkLength;
    }

    PageRecord& root = gPageList.emplace_back(gSetupData.pages.front().record);
    if (controls.empty()) AddControlRecord(gSetupData.firstControl.record);
    for (BlobControl& control : controls) AddControlToPage(root, std::move(control.record));
}

ControlRecord TieToPackage(const BlobControl& stored, const FormPackage& package) {
    ControlRecord control = stored.record;
    control.hiiHandle = package.hiiHandle;
    control.ifrOwner = package.bytes;
    if (stored.ifrOffset) control.ifr = package.At(stored.ifrOffset);
    if (stored.conditionOffset) control.condition = package.At(stored.ifrOffset + stored.conditionOffset);
    if (control.ifr.Is(IfrOpcode::Checkbox)) control.type = GetCheckboxControlType(control.ifr);
    if (control.variableIndex < gVariableList.size() && !gVariableList[control.variableIndex].hiiHandle) {
        gVariableList[control.variableIndex].hiiHandle = package.hiiHandle;
    }
    return control;
}

// Without a package the page keeps its controls, but belongs to no form set.
PageRecord& CopyPage(const BlobPage& stored, const FormPackage* package) {
    PageRecord& page = gPageList[ClaimPage(stored.record, stored.controls.size())];
    if (package) page.hiiHandle = package->hiiHandle;
    for (const BlobControl& control : stored.controls) {
        AddControlToPage(page, package ? TieToPackage(control, *package) : control.record);
    }
    return page;
}

void PromoteToRoot(const PageRecord& page) {
    if (GetFormSet(page)->guid != kSetupFormSetGuid || !std::ranges::count(kPromotedFormIds, page.formId)) return;
    ControlRecord link;
    GiveLinkIfr(link, page.title, 0);
    AddRootEntry(page, std::move(link));
}

}  // namespace

void MergeBlobPages(std::vector<FormSetItem>& items) {
    gPageList.clear();
    MergeRootPage(items);
    const size_t storedRootControls = gPageList.front().controls.size();

    // Parsing a stale form set shifts the pages after it, so the stored page numbers are translated at the end.
    std::vector<uint16_t> numbers{0};
    std::vector<PageRecord*> copies;
    for (const BlobPage& stored : std::span{gSetupData.pages}.subspan(1)) {
        FormSetItem* item = FindItem(items, stored.record);
        const bool wasParsed = item && std::exchange(item->parsed, true);
        if (item && IsStale(item->package)) {
            if (!wasParsed) ParseFormSet(item->package);
            const PageRecord* parsed = FindPageByFormSet(GetFormSet(stored.record)->guid, stored.record.formId);
            numbers.push_back(parsed ? parsed->number : 0);
            continue;
        }
        PageRecord& page = *copies.emplace_back(&CopyPage(stored, item ? &item->package : nullptr));
        numbers.push_back(page.number);
        PromoteToRoot(page);
    }

    const auto translate = [&](uint16_t& page, uint16_t unknown) {
        page = page < numbers.size() ? numbers[page] : unknown;
    };
    for (PageRecord* page : copies) {
        translate(page->parent, 0);
        for (ControlRecord* control : page->controls) translate(control->destinationPage, kNoPage);
    }
    for (size_t i = 0; i < storedRootControls; ++i) translate(gPageList.front().controls[i]->destinationPage, kNoPage);
}
