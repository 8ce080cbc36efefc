#include "uefi/base/report.h"

#include "uefi/base/protocols.h"
#include "uefi/hardware.h"
#include "uefi/protocol/simple_text_output.h"

namespace {

void Report(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value, const EFI_STATUS_CODE_DATA* data) {
    if (auto* sink = Locate<EFI_STATUS_CODE_RUNTIME_PROTOCOL>()) sink->ReportStatusCode(type, value, 0, nullptr, data);
}

void ReportText(const char* text) {
    const EFI_STATUS_CODE_STRING_DATA data{
        .DataHeader = {.HeaderSize = sizeof data.DataHeader,
                       .Size = sizeof data - sizeof data.DataHeader,
                       .Type = EFI_STATUS_CODE_STRING_DATA::kGuid},
        .StringType = EfiStringAscii,
        .String = {.Ascii = text},
    };
    Report(EFI_DEBUG_CODE, 0, &data.DataHeader);
}

void Announce(const char* text) {
    ReportText(text);
    for (; *text && gST->ConOut; ++text) {
        const char16_t unit[] = {static_cast<char16_t>(*text), 0};
        gST->ConOut->OutputString(gST->ConOut, unit);
    }
}

}  // namespace

void ReportProgressCode(EFI_STATUS_CODE_VALUE value) { Report(EFI_PROGRESS_CODE, value, nullptr); }

void ReportErrorCode(EFI_STATUS_CODE_VALUE value) { Report(EFI_ERROR_CODE | EFI_ERROR_MAJOR, value, nullptr); }

void ReportDebugText(const std::string& text) { ReportText(text.c_str()); }

void Fatal(const char* reason) {
    if (gST) {
        for (const char* text : {"\r\nThe firmware has stopped: ", reason, "\r\n"}) Announce(text);
    }
    hw::Halt();
}
