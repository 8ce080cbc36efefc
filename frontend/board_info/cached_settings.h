// The current values of the board's variables as records.
#pragma once

#include "engine/boot/platform/setup_service.h"
#include "uefi/vendor/setup_variable.h"

// The engine's live value, or null when the variable is missing or short. Good until the value cache is next reloaded.
template <typename Record>
Record* FindCachedSettings(const char16_t* name = Record::kName, const EFI_GUID& guid = kSetupVariableGuid) {
    static_assert(alignof(Record) == 1);
    const MutableByteView value = FindSetupVariable(name, guid);
    return value.size() >= sizeof(Record) ? reinterpret_cast<Record*>(value.data()) : nullptr;
}

inline SetupVariable* FindCachedSetup() { return FindCachedSettings<SetupVariable>(kSetupVariableName); }
