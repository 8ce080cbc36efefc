#include "engine/values/firmware_values.h"

#include <algorithm>
#include <string>
#include <vector>

#include "uefi/base/format.h"
#include "uefi/base/report.h"

namespace {

struct HeldValue {
    std::u16string name;
    EFI_GUID guid;
    Bytes value;
};

std::vector<HeldValue> gHeldValues;

auto FindHeld(const VariableId& id) {
    return std::ranges::find_if(gHeldValues,
                                [&](const HeldValue& held) { return held.guid == id.guid && held.name == id.name; });
}

void Hold(const VariableId& id, ByteView value) {
    const auto held = FindHeld(id);
    HeldValue entry{id.name, id.guid, Bytes(value.begin(), value.end())};
    if (held == gHeldValues.end()) {
        gHeldValues.push_back(std::move(entry));
    } else {
        *held = std::move(entry);
    }
}

}  // namespace

EFI_STATUS KeepFirmwareValue(const VariableId& id, ByteView value, uint32_t attributes) {
    const EFI_STATUS status = WriteFirmwareOnlyVariable(id, value, attributes);
    if (!EFI_ERROR(status)) {
        if (const auto held = FindHeld(id); held != gHeldValues.end()) gHeldValues.erase(held);
        return status;
    }
    // A stored value that could not be written is a failed save, which must not look like a kept one.
    if (attributes & EFI_VARIABLE_NON_VOLATILE) return status;
    Hold(id, value);
    ReportDebugText(Format("%s could not be kept (%r); the firmware holds its value\n", id.name, status));
    return status;
}

void HoldFirmwareValue(const VariableId& id, ByteView value) { Hold(id, value); }

std::optional<Bytes> ReadFirmwareValue(const VariableId& id) {
    if (const auto held = FindHeld(id); held != gHeldValues.end()) return held->value;
    return ReadFirmwareOnlyVariable(id);
}
