#include "tests/platform/reports.h"

#include "tests/platform/internal.h"
#include "uefi/base/protocols.h"
#include "uefi/hardware.h"
#include "uefi/protocol/acpi_table.h"

namespace platform {
namespace {

struct Port {
    std::function<uint8_t()> read;
    std::function<void(uint8_t)> write;
    std::string output;
};

struct Reports {
    EFI_STATUS_CODE_RUNTIME_PROTOCOL statusCodeProtocol;
    EFI_ACPI_TABLE_PROTOCOL acpiProtocol;
    std::vector<StatusCode> statusCodes;
    std::string debugText;
    std::map<size_t, Bytes> acpiTables;
    size_t lastTableKey = 0;
    std::map<uint16_t, Port> ports;
};

Port& PortAt(uint16_t port) { return Lasting<Reports>().ports[port]; }

EFI_STATUS InstallAcpiTable(EFI_ACPI_TABLE_PROTOCOL*, const void* table, size_t size, size_t* key) {
    const auto header = ReadAt<EFI_ACPI_DESCRIPTION_HEADER>(ViewBytes(table, size));
    if (!key || !header || header->Length != size) return EFI_INVALID_PARAMETER;
    *key = ++Lasting<Reports>().lastTableKey;
    Lasting<Reports>().acpiTables[*key] = ToBytes(ViewBytes(table, size));
    return EFI_SUCCESS;
}

EFI_STATUS UninstallAcpiTable(EFI_ACPI_TABLE_PROTOCOL*, size_t key) {
    return Lasting<Reports>().acpiTables.erase(key) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

}  // namespace

const std::vector<StatusCode>& StatusCodes() { return Lasting<Reports>().statusCodes; }

const std::string& DebugText() { return Lasting<Reports>().debugText; }

const std::map<size_t, Bytes>& AcpiTables() { return Lasting<Reports>().acpiTables; }

const std::string& PortOutput(uint16_t port) { return PortAt(port).output; }

void AttachPort(uint16_t port, std::function<uint8_t()> read, std::function<void(uint8_t)> write) {
    PortAt(port).read = std::move(read);
    PortAt(port).write = std::move(write);
}

void SetUpReports() {
    Reports& reports = Lasting<Reports>();
    reports.statusCodeProtocol.ReportStatusCode = [](EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value, uint32_t,
                                                     const EFI_GUID*, const EFI_STATUS_CODE_DATA* data) {
        Lasting<Reports>().statusCodes.push_back({type, value});
        if (data && data->Type == EFI_STATUS_CODE_STRING_DATA::kGuid) {
            const auto* text = reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data);
            if (text->StringType == EfiStringAscii && text->String.Ascii)
                Lasting<Reports>().debugText += text->String.Ascii;
        }
        return EFI_SUCCESS;
    };
    reports.acpiProtocol = {InstallAcpiTable, UninstallAcpiTable};
    InstallOnNewHandle(reports.statusCodeProtocol);
    InstallOnNewHandle(reports.acpiProtocol);
}

}  // namespace platform

uint8_t hw::ReadPort8(uint16_t port) {
    constexpr uint8_t kFloatingBus = 0xFF;
    const auto& read = platform::PortAt(port).read;
    return read ? read() : kFloatingBus;
}

void hw::WritePort8(uint16_t port, uint8_t value) {
    platform::Port& device = platform::PortAt(port);
    device.output += static_cast<char>(value);
    if (device.write) device.write(value);
}
