#include "engine/values/variable_config_access.h"

#include "engine/hii_strings.h"
#include "engine/values/config_strings.h"
#include "uefi/base/device_path.h"
#include "uefi/base/pool.h"
#include "uefi/base/variable.h"
#include "uefi/protocol/hii_config_routing.h"

namespace {

constexpr size_t kLongestName = 80;
constexpr size_t kDigitsPerCharacter = 4;

// `rest` starts at the '&' after the name, or at what is wrong with the header.
struct ConfigHeader {
    std::optional<VariableName> variable;
    std::u16string_view rest;
};

ConfigHeader ParseHeader(std::u16string_view text) {
    const auto skip = [&text](std::u16string_view expected) {
        const bool found = text.starts_with(expected);
        if (found) text.remove_prefix(expected.size());
        return found;
    };
    constexpr size_t kGuidDigits = 2 * sizeof(EFI_GUID);
    if (!skip(u"GUID=")) return {{}, text};
    const auto guid = ReadAt<EFI_GUID>(HexPairsToBytes(text.substr(0, kGuidDigits)));
    if (!guid || text.size() < kGuidDigits) return {{}, text};
    text.remove_prefix(kGuidDigits);
    if (!skip(u"&NAME=")) return {{}, text};
    const std::u16string name = HexToUnicode(text.substr(0, kLongestName * kDigitsPerCharacter));
    text.remove_prefix(name.size() * kDigitsPerCharacter);
    if (!text.starts_with(u'&')) return {{}, text};
    return {VariableName{name, *guid}, text};
}

bool LocateConfigDevicePath(std::u16string_view configuration) {
    constexpr std::u16string_view kPathField = u"&PATH=";
    const size_t field = configuration.find(kPathField);
    if (field == configuration.npos) return false;
    const auto path = DevicePath::Parse(HexPairsToBytes(configuration.substr(field + kPathField.size())));
    return path && path->LocateDevice(EFI_DEVICE_PATH_PROTOCOL::kGuid);
}

EFI_STATUS StopAt(const char16_t* position, char16_t** progress, EFI_STATUS status) {
    *progress = const_cast<char16_t*>(position);
    return status;
}

EFI_STATUS ExtractVariableConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request, char16_t** progress,
                                 char16_t** results) {
    if (!request || !progress || !results) return EFI_INVALID_PARAMETER;
    const auto [variable, rest] = ParseHeader(request);
    if (!variable) return StopAt(rest.data(), progress, EFI_INVALID_PARAMETER);
    const auto value = ReadVariable({variable->name, variable->guid});
    if (!value) return StopAt(request, progress, EFI_NOT_FOUND);

    const auto extract = [&](const char16_t* blocks) {
        return gHii.routing->BlockToConfig(gHii.routing, blocks, value->data(), value->size(), results, progress);
    };
    const size_t afterPath = rest.find(u'&', 1);
    if (afterPath == rest.npos) {
        const std::u16string whole = request + (u"&" + FormatOffsetWidth(0, value->size()));
        return StopAt(rest.data() + rest.size(), progress, extract(whole.c_str()));
    }
    if (rest.substr(afterPath).starts_with(u"&OFFSET=")) return extract(request);
    return StopAt(rest.data() + afterPath, progress, EFI_INVALID_PARAMETER);
}

EFI_STATUS RouteVariableConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                               char16_t** progress) {
    if (!configuration || !progress) return EFI_INVALID_PARAMETER;
    const std::u16string_view text = configuration;
    if (!text.starts_with(u"GUID=") || !LocateConfigDevicePath(text))
        return StopAt(configuration, progress, EFI_NOT_FOUND);
    const auto [variable, rest] = ParseHeader(text);
    if (!variable) return StopAt(rest.data(), progress, EFI_INVALID_PARAMETER);

    const VariableId id{variable->name, variable->guid};
    uint32_t attributes = 0;
    Bytes block = ReadVariable(id, &attributes).value_or(Bytes{});
    if (block.empty()) attributes = kFirmwareVariable;
    for (;;) {
        size_t size = block.size();
        const EFI_STATUS status = gHii.routing->ConfigToBlock(gHii.routing, configuration,
                                                              block.empty() ? nullptr : block.data(), &size, progress);
        if (!EFI_ERROR(status)) return WriteVariable(id, attributes, block);
        // Firmware differs in the status with which it asks for a larger block.
        if (size <= block.size()) return status;
        if (!CanAllocate(size)) return EFI_OUT_OF_RESOURCES;
        block.resize(size);
    }
}

}  // namespace

const EFI_HII_CONFIG_ACCESS_PROTOCOL gVariableConfigAccess = {
    .ExtractConfig = ExtractVariableConfig,
    .RouteConfig = RouteVariableConfig,
    .Callback = [](auto...) { return EFI_SUCCESS; },
};
