#include "engine/forms/parse/links.h"

#include "engine/hii_strings.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/protocol/device_path.h"
#include "uefi/protocol/device_path_to_text.h"

namespace {

bool HasDevicePath(EFI_HII_HANDLE handle, std::u16string_view text) {
    const auto* converter = Locate<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
    const auto* path = ProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(DriverHandleOf(handle));
    if (!converter || !path) return false;
    const Pool<char16_t> own{converter->ConvertDevicePathToText(path, false, false)};
    return TextView(own.Get()) == text;
}

// The device's page of that form, else its first.
PageRecord* FindDevicePage(std::u16string_view path, uint16_t formId) {
    const auto pages = FindPagesByDevicePath(path);
    for (PageRecord* page : pages) {
        if (page->formId == formId) return page;
    }
    return pages.empty() ? nullptr : pages.front();
}

bool IsAtOrBelow(const PageRecord& page, const PageRecord& ancestor) {
    const PageRecord* at = &page;
    for (size_t steps = gPageList.size(); at && at != &ancestor && steps > 0; --steps) {
        at = at->parent ? GetPageRecord(at->parent) : nullptr;
    }
    return at == &ancestor;
}

// A link without a target of its own goes where its default value says.
void ResolveValueLink(const PageRecord& page, ControlRecord& link) {
    const auto value = ReadAt<EFI_IFR_TYPE_VALUE>(link.standardDefault);
    if (!value) return;
    const auto target = value->ref;
    const PageRecord* found = target.DevicePath
                                  ? FindDevicePage(HiiText(link.hiiHandle, target.DevicePath), target.FormId)
                                  : FindPageByFormSet(target.FormSetGuid, target.FormId);
    const bool resolved = found && FindControlByQuestionId(found->number, target.QuestionId);
    link.destinationPage = resolved ? found->number : page.number;
    link.targetQuestionId = resolved ? target.QuestionId : 0;
}

void ResolveForeignLink(const PageRecord& page, ControlRecord& link) {
    const uint16_t formId = link.ifr.U16(IfrField::kRefFormId);
    const EFI_GUID formSet = link.ifr.Guid(IfrField::kRefFormSetGuid);
    const bool namesDevice = !link.ifr.From(IfrField::kRefDevicePath).empty();

    if (PageRecord* target = formSet != EFI_GUID{} ? FindPageByFormSet(formSet, formId) : nullptr) {
        link.destinationPage = target->number;
        if (!IsAtOrBelow(page, *target)) target->parent = page.number;
    } else if (const FormSetRecord* own = GetFormSet(page); own && !namesDevice) {
        if (const PageRecord* sibling = FindPageByFormSet(own->guid, formId)) link.destinationPage = sibling->number;
    }

    const std::u16string path = namesDevice ? HiiText(link.hiiHandle, link.ifr.U16(IfrField::kRefDevicePath)) : u"";
    if (path.empty()) return;
    const PageRecord* target = FindDevicePage(path, formId);
    link.destinationPage = target ? target->number : page.number;
}

}  // namespace

void ResolveRefTargets() {
    for (const PageRecord& page : gPageList) {
        if (!page.IsLive()) continue;
        for (ControlRecord* link : page.controls) {
            if (!link->ifr.Is(IfrOpcode::Ref)) continue;
            if (link->ifr.Length() == IfrField::kRefFormId) ResolveValueLink(page, *link);
            if (link->ifr.Length() > IfrField::kRefQuestionId)
                link->targetQuestionId = link->ifr.U16(IfrField::kRefQuestionId);
            if (link->ifr.Length() >= IfrField::kRefDevicePath) ResolveForeignLink(page, *link);
        }
    }
}

std::vector<PageRecord*> FindPagesByDevicePath(std::u16string_view text) {
    std::vector<PageRecord*> pages;
    EFI_HII_HANDLE asked = nullptr;
    bool matches = false;
    for (PageRecord& page : gPageList) {
        if (!page.IsLive() || text.empty()) continue;
        if (std::exchange(asked, page.hiiHandle) != page.hiiHandle) matches = HasDevicePath(page.hiiHandle, text);
        if (matches) pages.push_back(&page);
    }
    return pages;
}
