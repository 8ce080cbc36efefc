#include "board/platform/debug_log.h"

#include "uefi/base/event.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/hardware.h"
#include "uefi/protocol/status_code.h"
#include "uefi/vendor/setup_signals.h"

namespace board {
namespace {

EFI_STATUS_CODE_RUNTIME_PROTOCOL* gSink;
EFI_STATUS_CODE_RUNTIME_PROTOCOL gPlatformSink;

void Write(std::string_view text) {
    for (const char c : text) hw::WritePort8(kDebugLogPort, static_cast<uint8_t>(c));
}

void LogStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value, const EFI_STATUS_CODE_DATA* data) {
    if (data && data->Type == EFI_STATUS_CODE_STRING_DATA::kGuid) {
        const auto* text = reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data);
        if (text->StringType == EfiStringAscii) Write(text->String.Ascii);
        return;
    }
    Log(Format("%a %08x", (type & EFI_STATUS_CODE_TYPE_MASK) == EFI_ERROR_CODE ? "error" : "progress", value));
}

EFI_STATUS ReportStatusCode(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value, uint32_t instance,
                            const EFI_GUID* caller, const EFI_STATUS_CODE_DATA* data) {
    // The platform's own drivers name themselves, and report from places where nothing may be allocated.
    if (!caller) LogStatusCode(type, value, data);
    if (!gPlatformSink.ReportStatusCode) return EFI_SUCCESS;
    return gPlatformSink.ReportStatusCode(type, value, instance, caller, data);
}

}  // namespace

void InstallDebugLog() {
    Event::OnInstall(kBootWaitStartGuid, [](EFI_EVENT, void*) { Log("board: waiting for hot keys"); }).Release();

    gSink = Locate<EFI_STATUS_CODE_RUNTIME_PROTOCOL>();
    if (!gSink) {
        static EFI_STATUS_CODE_RUNTIME_PROTOCOL ownSink{ReportStatusCode};
        InstallOnNewHandle(ownSink);
        return;
    }
    gPlatformSink = *gSink;
    gSink->ReportStatusCode = ReportStatusCode;
    // The protocol outlives boot services, and the board does not.
    Event::InGroup(EFI_EVENT_GROUP_EXIT_BOOT_SERVICES, [](EFI_EVENT, void*) { *gSink = gPlatformSink; }).Release();
}

void Log(std::string_view line) {
    Write(line);
    Write("\n");
}

}  // namespace board
