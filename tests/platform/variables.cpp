#include "tests/platform/variables.h"

#include <algorithm>
#include <map>
#include <optional>

#include "tests/platform/internal.h"
#include "uefi/base/format.h"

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
    size_t calls = 0;
    std::optional<size_t> failingCall;
    EFI_STATUS failingCallStatus = EFI_SUCCESS;
    std::optional<std::u16string> failedCall;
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

EFI_STATUS CountedFailure(const char16_t* name) {
    Store& store = Lasting<Store>();
    if (store.failingCall != store.calls++) return EFI_SUCCESS;
    store.failedCall = name ? name : u"";
    return store.failingCallStatus;
}

EFI_STATUS InjectedFailure(const char16_t* name) {
    auto& failures = Lasting<Store>().failures;
    return failures[name] != EFI_SUCCESS ? failures[name] : failures[u""];
}

EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t size, const void* data) {
    if (const EFI_STATUS failure = CountedFailure(name)) return failure;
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

void FailVariableWriteAfter(size_t skip, EFI_STATUS status) {
    Store& store = Lasting<Store>();
    store.failingCall = store.calls + skip;
    store.failingCallStatus = status;
    store.failedCall.reset();
}

std::optional<std::u16string> FailedVariableWrite() { return Lasting<Store>().failedCall; }

size_t VariableWriteCalls() { return Lasting<Store>().calls; }

std::vector<std::u16string>& VariableWrites() { return Lasting<Store>().writes; }

Bytes NonVolatileVariables() {
    ByteWriter copy;
    for (const Variable& variable : Variables()) {
        if (!(variable.attributes & EFI_VARIABLE_NON_VOLATILE)) continue;
        copy.Ucs2(variable.name).Guid(variable.guid).U32(variable.attributes);
        copy.U64(variable.value.size()).Append(variable.value);
    }
    return copy.Take();
}

std::map<std::string, Bytes> NonVolatileValues() {
    std::map<std::string, Bytes> values;
    for (const Variable& variable : Variables()) {
        if (variable.attributes & EFI_VARIABLE_NON_VOLATILE)
            values[Format("%s %g", variable.name, variable.guid)] = variable.value;
    }
    return values;
}

void ReplaceVariables(ByteView copy) {
    Variables().clear();
    for (ByteReader in{copy}; !in.AtEnd();) {
        Variable variable{.name = in.Ucs2(), .guid = in.Guid(), .attributes = in.U32()};
        variable.value = ToBytes(in.Bytes(in.U64()));
        if (!in.Ok()) Violation("ReplaceVariables of something that is no copy of variables");
        Variables().push_back(std::move(variable));
    }
}

void SetUpVariables() {
    gRT->GetVariable = GetVariable;
    gRT->GetNextVariableName = GetNextVariableName;
    gRT->SetVariable = SetVariable;
    Variables().push_back({u"PlatformLang", EFI_GLOBAL_VARIABLE, kStoredVariable, ByteWriter{}.Ascii("en-US").Take()});
}

}  // namespace platform
