#include "tests/platform/variables.h"

#include <algorithm>
#include <map>

#include "tests/platform/internal.h"

namespace platform {
namespace {

constexpr size_t kLargestVariable = 0x8000;

struct Variable {
    std::u16string name;
    EFI_GUID guid;
    uint32_t attributes;
    Bytes value;
};

struct Store {
    std::vector<Variable> variables;
    std::map<std::u16string, EFI_STATUS> failures;
    std::vector<std::u16string> writes;
};

std::vector<Variable>& Variables() { return Lasting<Store>().variables; }

auto Find(const char16_t* name, const EFI_GUID& guid) {
    return std::ranges::find_if(Variables(), [&](const Variable& v) { return v.guid == guid && v.name == name; });
}

EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* size, void* data) {
    if (!name || !guid || !size) return EFI_INVALID_PARAMETER;
    const auto variable = Find(name, *guid);
    if (variable == Variables().end()) return EFI_NOT_FOUND;
    if (attributes) *attributes = variable->attributes;
    return CopyOut(variable->value, size, data);
}

EFI_STATUS GetNextVariableName(size_t* size, char16_t* name, EFI_GUID* guid) {
    if (!size || !name || !guid) return EFI_INVALID_PARAMETER;
    auto next = Variables().begin();
    if (*name) {
        next = Find(name, *guid);
        if (next == Variables().end()) return EFI_INVALID_PARAMETER;
        ++next;
    }
    if (next == Variables().end()) return EFI_NOT_FOUND;
    const EFI_STATUS status = CopyOut(BytesWithTerminator(next->name), size, name);
    if (status == EFI_SUCCESS) *guid = next->guid;
    return status;
}

EFI_STATUS InjectedFailure(const char16_t* name) {
    auto& failures = Lasting<Store>().failures;
    return failures[name] != EFI_SUCCESS ? failures[name] : failures[u""];
}

EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t size, const void* data) {
    if (!name || !*name || !guid || (size && !data) || size > kLargestVariable) return EFI_INVALID_PARAMETER;
    const bool append = attributes & EFI_VARIABLE_APPEND_WRITE;
    attributes &= ~EFI_VARIABLE_APPEND_WRITE;
    if (attributes && !(attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS)) return EFI_INVALID_PARAMETER;
    if (const EFI_STATUS failure = InjectedFailure(name)) return failure;

    const auto variable = Find(name, *guid);
    const bool exists = variable != Variables().end();
    if (exists && attributes && attributes != variable->attributes) return EFI_INVALID_PARAMETER;
    const ByteView value = ViewBytes(data, size);
    if (!attributes || (value.empty() && !append)) {
        if (!exists) return EFI_NOT_FOUND;
        Variables().erase(variable);
    } else if (exists) {
        if (!append) variable->value.clear();
        variable->value.insert(variable->value.end(), value.begin(), value.end());
    } else if (!value.empty()) {
        Variables().push_back({name, *guid, attributes, ToBytes(value)});
    }
    VariableWrites().push_back(name);
    return EFI_SUCCESS;
}

}  // namespace

void FailVariableWrites(std::u16string_view name, EFI_STATUS status) {
    Lasting<Store>().failures[std::u16string{name}] = status;
}

std::vector<std::u16string>& VariableWrites() { return Lasting<Store>().writes; }

void SetUpVariables() {
    gRT->GetVariable = GetVariable;
    gRT->GetNextVariableName = GetNextVariableName;
    gRT->SetVariable = SetVariable;
    Variables().push_back({u"PlatformLang", EFI_GLOBAL_VARIABLE, kStoredVariable, ByteWriter{}.Ascii("en-US").Take()});
}

}  // namespace platform
