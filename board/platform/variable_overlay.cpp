#include "board/platform/variable_overlay.h"

#include <string_view>

#include "uefi/base/event.h"
#include "uefi/base/variable.h"

namespace board {
namespace {

constexpr EFI_GUID kOverlayGuid = "3F0C6B52-7A1D-4E96-8C43-D95B2E7A61F8"_guid;

// The first three are write-protected by the time that the board starts. The stock firmware sets the last one back at
// every boot when it is not one of its own languages.
constexpr std::u16string_view kOverlaid[] = {u"PlatformLangCodes", u"OsIndicationsSupported", u"BootOptionSupport",
                                             u"PlatformLang"};

constexpr char kLanguages[] = "en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR";
constexpr char kFirstLanguage[] = "en-US";

EFI_RUNTIME_SERVICES gPlatformServices;

const EFI_GUID* Redirect(const char16_t* name, const EFI_GUID* guid) {
    if (!name || !guid || *guid != EFI_GLOBAL_VARIABLE) return guid;
    for (const std::u16string_view overlaid : kOverlaid) {
        if (overlaid == name) return &kOverlayGuid;
    }
    return guid;
}

EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* size, void* data) {
    return gPlatformServices.GetVariable(name, Redirect(name, guid), attributes, size, data);
}

EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t size, const void* data) {
    return gPlatformServices.SetVariable(name, Redirect(name, guid), attributes, size, data);
}

void UseServices(decltype(gRT->GetVariable) get, decltype(gRT->SetVariable) set) {
    gRT->GetVariable = get;
    gRT->SetVariable = set;
    UpdateTableCrc(gRT->Hdr);
}

void RemoveOverlay(EFI_EVENT, void*) { UseServices(gPlatformServices.GetVariable, gPlatformServices.SetVariable); }

}  // namespace

void InstallVariableOverlay() {
    gPlatformServices = *gRT;
    UseServices(GetVariable, SetVariable);
    Event::InGroup(EFI_EVENT_GROUP_EXIT_BOOT_SERVICES, RemoveOverlay).Release();

    WriteVariable(u"PlatformLangCodes", kVolatileVariable, BytesOf(kLanguages));
    if (!VariableExists(u"PlatformLang")) WriteVariable(u"PlatformLang", kStoredVariable, BytesOf(kFirstLanguage));
}

}  // namespace board
