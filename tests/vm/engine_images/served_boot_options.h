// Boot options that a probe holds in memory in place of the variable store's, which cannot hold thousands of them: it
// serves as many Boot#### variables as a benchmark asks for, and the BootOrder that lists them. The store's own boot
// options are hidden, and writes of these variables change only the probe's copies. The stock boot manager would drop
// from a stored BootOrder every number that has no stored option, so the count comes in a variable of its own.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "board/platform/debug_log.h"
#include "uefi/base/format.h"
#include "uefi/base/variable.h"
#include "uefi/types.h"

namespace probe {

namespace served {

constexpr size_t kNameLength = 8;  // "Boot" and four hexadecimal digits.
constexpr uint8_t kEndNode[] = {0x7F, 0xFF, 4, 0};
constexpr uint8_t kFilePathNode = 4;
constexpr uint32_t kActive = 1;

constexpr uint16_t kFirstNumber = 0x1000;
constexpr char16_t kOrderName[] = u"BootOrder";

inline std::map<std::u16string, Bytes> gOptions;  // By name, in the order that the walk gives them.
inline Bytes gOrder;
inline decltype(EFI_RUNTIME_SERVICES::GetVariable) gStoreGetVariable;
inline decltype(EFI_RUNTIME_SERVICES::SetVariable) gStoreSetVariable;
inline decltype(EFI_RUNTIME_SERVICES::GetNextVariableName) gStoreGetNextVariableName;

inline bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

inline char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

inline bool IsOptionName(const char16_t* name, const EFI_GUID* guid) {
    if (!name || !guid || *guid != EFI_GLOBAL_VARIABLE) return false;
    const std::u16string_view text{name};
    if (text.size() != kNameLength || (text.substr(0, 4) != u"Boot" && text.substr(0, 4) != u"boot")) return false;
    return std::ranges::all_of(text.substr(4), IsHexDigit);
}

// Active, named "Network NNNN", with a device path of one file path node: what a network boot entry looks like.
inline Bytes LoadOption(uint16_t number) {
    const std::u16string description = Format(u"Network %04X", number);
    const std::u16string file = Format(u"boot%d.efi", int{number});
    const auto nodeLength = static_cast<uint16_t>(4 + (file.size() + 1) * sizeof(char16_t));
    Bytes path = {kFilePathNode, kFilePathNode, static_cast<uint8_t>(nodeLength),
                  static_cast<uint8_t>(nodeLength >> 8)};
    const ByteView fileBytes = ViewBytes(file.c_str(), (file.size() + 1) * sizeof(char16_t));
    path.insert(path.end(), fileBytes.begin(), fileBytes.end());
    path.insert(path.end(), std::begin(kEndNode), std::end(kEndNode));

    Bytes option = ToBytes(BytesOf(kActive));
    const auto pathLength = static_cast<uint16_t>(path.size());
    const ByteView length = BytesOf(pathLength);
    option.insert(option.end(), length.begin(), length.end());
    const ByteView text = ViewBytes(description.c_str(), (description.size() + 1) * sizeof(char16_t));
    option.insert(option.end(), text.begin(), text.end());
    option.insert(option.end(), path.begin(), path.end());
    return option;
}

inline bool IsOrderName(const char16_t* name, const EFI_GUID* guid) {
    return name && guid && *guid == EFI_GLOBAL_VARIABLE && std::u16string_view{name} == kOrderName;
}

inline std::u16string OptionName(const char16_t* name) {
    std::u16string upper{u"Boot"};
    for (const char16_t digit : std::u16string_view{name}.substr(4)) upper.push_back(Upper(digit));
    return upper;
}

// The served value of one of the variables (null for one that is not there), or nothing when it is none of them.
inline std::optional<const Bytes*> ServedValue(const char16_t* name, const EFI_GUID* guid) {
    if (IsOrderName(name, guid)) return &gOrder;
    if (!IsOptionName(name, guid)) return std::nullopt;
    const auto found = gOptions.find(OptionName(name));
    return found == gOptions.end() ? nullptr : &found->second;
}

inline EFI_STATUS GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* size,
                              void* data) {
    const auto served = ServedValue(name, guid);
    if (!served) return gStoreGetVariable(name, guid, attributes, size, data);
    if (!*served || (*served)->empty()) return EFI_NOT_FOUND;
    const Bytes& value = **served;
    if (attributes) *attributes = kStoredVariable;
    if (*size < value.size() || !data) {
        *size = value.size();
        return EFI_BUFFER_TOO_SMALL;
    }
    *size = value.size();
    CopyBytes({static_cast<uint8_t*>(data), value.size()}, value);
    return EFI_SUCCESS;
}

inline EFI_STATUS SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t size,
                              const void* data) {
    if (IsOrderName(name, guid)) {
        gOrder = ToBytes(ViewBytes(data, size));
    } else if (IsOptionName(name, guid)) {
        if (size == 0) {
            gOptions.erase(OptionName(name));
        } else {
            gOptions[OptionName(name)] = ToBytes(ViewBytes(data, size));
        }
    } else {
        return gStoreSetVariable(name, guid, attributes, size, data);
    }
    return EFI_SUCCESS;
}

inline EFI_STATUS GiveName(std::map<std::u16string, Bytes>::const_iterator next, size_t* size, char16_t* name,
                           EFI_GUID* guid) {
    if (next == gOptions.end()) return EFI_NOT_FOUND;
    const size_t needed = (next->first.size() + 1) * sizeof(char16_t);
    if (*size < needed) {
        *size = needed;
        return EFI_BUFFER_TOO_SMALL;
    }
    *size = needed;
    std::ranges::copy(next->first, name);
    name[next->first.size()] = 0;
    *guid = EFI_GLOBAL_VARIABLE;
    return EFI_SUCCESS;
}

// The store's names first, without its boot options; then the served ones.
inline EFI_STATUS GetNextVariableName(size_t* size, char16_t* name, EFI_GUID* guid) {
    if (IsOptionName(name, guid) && gOptions.contains(name))
        return GiveName(gOptions.upper_bound(name), size, name, guid);
    for (;;) {
        const EFI_STATUS status = gStoreGetNextVariableName(size, name, guid);
        if (status == EFI_NOT_FOUND) return GiveName(gOptions.begin(), size, name, guid);
        if (EFI_ERROR(status) || !IsOptionName(name, guid)) return status;
    }
}

}  // namespace served

// A benchmark asks for this many boot options, as a u16.
constexpr EFI_GUID kServedBootOptionsGuid = "6D2B9A41-58C3-4E07-A1F6-3C8E0B5D7294"_guid;
constexpr char16_t kServedBootOptionCount[] = u"ServedBootOptions";

// From now on, the boot options are those that the benchmark asked for, numbered from 0x1000 in boot order. False,
// with nothing changed, when it asked for none.
inline bool ServeBootOptions() {
    const auto count = ReadVariableAs<uint16_t>({kServedBootOptionCount, kServedBootOptionsGuid});
    if (!count) return false;
    board::Log(Format("probe: serving %d boot options", int{*count}));
    for (uint16_t i = 0; i < *count; ++i) {
        const auto number = static_cast<uint16_t>(served::kFirstNumber + i);
        served::gOptions[Format(u"Boot%04X", number)] = served::LoadOption(number);
        const ByteView bytes = BytesOf(number);
        served::gOrder.insert(served::gOrder.end(), bytes.begin(), bytes.end());
    }
    served::gStoreGetVariable = std::exchange(gRT->GetVariable, served::GetVariable);
    served::gStoreSetVariable = std::exchange(gRT->SetVariable, served::SetVariable);
    served::gStoreGetNextVariableName = std::exchange(gRT->GetNextVariableName, served::GetNextVariableName);
    UpdateTableCrc(gRT->Hdr);
    return true;
}

}  // namespace probe
