#include "uefi/base/variable.h"

#include "uefi/base/pool.h"

std::optional<Bytes> ReadVariable(const VariableId& id, uint32_t* attributes) {
    size_t size = 0;
    if (gRT->GetVariable(id.name, &id.guid, nullptr, &size, nullptr) != EFI_BUFFER_TOO_SMALL) return std::nullopt;
    auto value = TryAllocateBytes(size);
    if (!value || EFI_ERROR(gRT->GetVariable(id.name, &id.guid, attributes, &size, value->data()))) return std::nullopt;
    value->resize(size);
    return value;
}

bool VariableExists(const VariableId& id) {
    size_t size = 0;
    return gRT->GetVariable(id.name, &id.guid, nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL;
}

EFI_STATUS WriteVariable(const VariableId& id, uint32_t attributes, ByteView value) {
    return gRT->SetVariable(id.name, &id.guid, attributes, value.size(), value.data());
}

EFI_STATUS DeleteVariable(const VariableId& id) { return WriteVariable(id, 0, {}); }

namespace {

/// The attributes of the variable, or nothing when it is missing. The whole value is read, since not every store
/// reports attributes with EFI_BUFFER_TOO_SMALL.
std::optional<uint32_t> AttributesOf(const VariableId& id) {
    uint32_t attributes = 0;
    if (!ReadVariable(id, &attributes)) return std::nullopt;
    return attributes;
}

bool OpenToTheSystem(uint32_t attributes) { return attributes & EFI_VARIABLE_RUNTIME_ACCESS; }

}  // namespace

EFI_STATUS WriteFirmwareOnlyVariable(const VariableId& id, ByteView value, uint32_t attributes) {
    if (OpenToTheSystem(attributes)) return EFI_INVALID_PARAMETER;
    if (const auto present = AttributesOf(id); present && *present != attributes) {
        if (const EFI_STATUS status = DeleteVariable(id); EFI_ERROR(status)) return status;
    }
    return WriteVariable(id, attributes, value);
}

std::optional<Bytes> ReadFirmwareOnlyVariable(const VariableId& id) {
    uint32_t attributes = 0;
    auto value = ReadVariable(id, &attributes);
    if (!value || OpenToTheSystem(attributes)) return std::nullopt;
    return value;
}

std::vector<VariableName> ListVariables() {
    std::vector<VariableName> names;
    std::vector<char16_t> name(1);
    EFI_GUID guid{};
    for (;;) {
        size_t size = name.size() * sizeof(char16_t);
        const EFI_STATUS status = gRT->GetNextVariableName(&size, name.data(), &guid);
        if (status == EFI_BUFFER_TOO_SMALL) {
            name.resize(size / sizeof(char16_t) + 1);
        } else if (EFI_ERROR(status)) {
            return names;
        } else {
            names.push_back({name.data(), guid});
        }
    }
}
