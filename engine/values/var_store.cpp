#include "engine/values/var_store.h"

#include "engine/forms/form_context.h"
#include "engine/forms/records.h"
#include "engine/hii_strings.h"
#include "engine/values/config_strings.h"
#include "uefi/base/device_path.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/hii_config_access.h"
#include "uefi/protocol/hii_config_routing.h"

namespace {

// A network driver's store that must never be written back.
constexpr std::u16string_view kUndiStoreName = u"UndiNVData";
constexpr EFI_GUID kUndiStoreGuid = "A31ABB16-C627-475B-988E-7EE0776740F3"_guid;

bool gExtracting = false;

bool IsNameValue(const VariableRecord& variable) { return variable.flags & VariableFlag::kNameValue; }

// With the '&' that leads to the next field. Nothing when the driver has no device path to be addressed by.
std::optional<std::u16string> BuildConfigHeader(const VariableRecord& variable) {
    const auto* path = ProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(DriverHandleOf(variable.hiiHandle));
    if (!path) return std::nullopt;
    return ConstructConfigHdr(variable.guid, variable.Name(), DevicePath::From(path).View()) + u"&";
}

EFI_STATUS Extract(const VariableRecord& variable, const std::u16string& header, Pool<char16_t>& response) {
    char16_t* progress = nullptr;
    if (!IsNameValue(variable)) {
        const std::u16string request = header + FormatOffsetWidth(0, variable.size);
        return gHii.routing->ExtractConfig(gHii.routing, request.c_str(), &progress, response.Out());
    }
    const auto* access = ProtocolOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(DriverHandleOf(variable.hiiHandle));
    if (!access) return EFI_UNSUPPORTED;
    return access->ExtractConfig(access, (header + variable.name).c_str(), &progress, response.Out());
}

}  // namespace

EFI_STATUS ExtractVarStore(uint32_t variableIndex, Bytes& value) {
    // A driver that asks the browser for its data while it is being asked itself would never get to an end.
    if (gExtracting) return EFI_NOT_READY;
    const VariableRecord& variable = gVariableList[variableIndex];
    const auto header = BuildConfigHeader(variable);
    if (!header || variable.size == 0) return EFI_NOT_FOUND;

    const FormContext context{variable.hiiHandle, variableIndex};
    Pool<char16_t> response;
    gExtracting = true;
    const EFI_STATUS status = Extract(variable, *header, response);
    gExtracting = false;
    if (EFI_ERROR(status)) {
        static_cast<void>(response.Release());  // What a failed call leaves there is not ours to free.
        return status;
    }

    const std::u16string_view name = IsNameValue(variable) ? variable.Name() : u"";
    auto parsed = response ? ParseConfigResponse(response.Get(), name, variable.size) : std::nullopt;
    if (!parsed) return EFI_NOT_FOUND;
    value = std::move(*parsed);
    return EFI_SUCCESS;
}

EFI_STATUS RouteVarStore(uint32_t variableIndex, ByteView value) {
    const VariableRecord& variable = gVariableList[variableIndex];
    if (variable.guid == kUndiStoreGuid && variable.Name() == kUndiStoreName) return EFI_SUCCESS;
    const auto header = BuildConfigHeader(variable);
    if (!header) return EFI_NOT_FOUND;

    const std::u16string configuration = IsNameValue(variable)
                                             ? *header + variable.name + u"=" + EncodeNameValueValue(value) + u"&"
                                             : *header + FormatConfigBlock(value);
    const FormContext context{variable.hiiHandle, variableIndex};
    char16_t* progress = nullptr;
    return gHii.routing->RouteConfig(gHii.routing, configuration.c_str(), &progress);
}
