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
