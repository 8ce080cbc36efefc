// Reading and writing whole UEFI variables.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "uefi/base/bytes.h"
#include "uefi/system_table.h"

/// Gone at the next reset, and never seen by an operating system.
constexpr uint32_t kBootTimeVariable = EFI_VARIABLE_BOOTSERVICE_ACCESS;
/// Gone at the next reset.
constexpr uint32_t kVolatileVariable = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
/// Stored, and never seen by an operating system.
constexpr uint32_t kFirmwareVariable = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
/// Stored, and open to an operating system.
constexpr uint32_t kStoredVariable = kFirmwareVariable | EFI_VARIABLE_RUNTIME_ACCESS;

/// A variable's name and vendor. It borrows the name, so make one from a temporary text only as an argument.
struct VariableId {
    constexpr VariableId(const char16_t* name, const EFI_GUID& guid = EFI_GLOBAL_VARIABLE) : name(name), guid(guid) {}
    VariableId(const std::u16string& name, const EFI_GUID& guid = EFI_GLOBAL_VARIABLE)
        : name(name.c_str()), guid(guid) {}

    const char16_t* name;
    EFI_GUID guid;
};

/// The value, or nothing when the variable is missing or cannot be read.
std::optional<Bytes> ReadVariable(const VariableId& id, uint32_t* attributes = nullptr);

/// The start of the value as a record; nothing when the variable is missing or shorter.
template <PlainData T>
std::optional<T> ReadVariableAs(const VariableId& id, uint32_t* attributes = nullptr) {
    const auto value = ReadVariable(id, attributes);
    return value ? ReadAt<T>(*value) : std::nullopt;
}

bool VariableExists(const VariableId& id);

EFI_STATUS WriteVariable(const VariableId& id, uint32_t attributes, ByteView value);

template <PlainData T>
EFI_STATUS WriteVariableAs(const VariableId& id, uint32_t attributes, const T& value) {
    return WriteVariable(id, attributes, BytesOf(value));
}

EFI_STATUS DeleteVariable(const VariableId& id);

/// Writes a variable that only the firmware may make, under attributes without runtime access. An operating system
/// can plant the same name beforehand with runtime access, which would refuse this write and stay in force; so a copy
/// under other attributes is deleted first. A caller must act on a failure: the value is then not kept.
EFI_STATUS WriteFirmwareOnlyVariable(const VariableId& id, ByteView value, uint32_t attributes = kBootTimeVariable);

template <PlainData T>
EFI_STATUS WriteFirmwareOnlyVariableAs(const VariableId& id, const T& value, uint32_t attributes = kBootTimeVariable) {
    return WriteFirmwareOnlyVariable(id, BytesOf(value), attributes);
}

/// The value of a variable that only the firmware may make. A copy with runtime access counts as missing, since an
/// operating system could have written it.
std::optional<Bytes> ReadFirmwareOnlyVariable(const VariableId& id);

template <PlainData T>
std::optional<T> ReadFirmwareOnlyVariableAs(const VariableId& id) {
    const auto value = ReadFirmwareOnlyVariable(id);
    return value ? ReadAt<T>(*value) : std::nullopt;
}

struct VariableName {
    std::u16string name;
    EFI_GUID guid;
};

/// Every variable in the store.
std::vector<VariableName> ListVariables();
