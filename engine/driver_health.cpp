#include "engine/driver_health.h"

#include <algorithm>

#include "engine/devices.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "engine/values/firmware_values.h"
#include "engine/values/variables.h"
#include "uefi/base/format.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/base/variable.h"
#include "uefi/protocol/component_name.h"
#include "uefi/protocol/driver_health.h"

namespace {

constexpr VariableId kControllerCount{u"DrvHealthCtrlCnt", "58279C2D-FB19-466E-B42E-CD437016DC25"_guid};
constexpr size_t kMostMessages = 16;

constexpr Str kStateNames[] = {Str::HealthGood,   Str::HealthNeedsRepair,    Str::HealthNeedsConfiguration,
                               Str::HealthFailed, Str::HealthNeedsReconnect, Str::HealthNeedsReboot};

struct DriverHealthNode {
    EFI_HANDLE controller;
    EFI_HANDLE child;
    EFI_DRIVER_HEALTH_STATUS state;
};

// The driver whose controllers are listed. Its interface is looked up for each use, since it may be unloaded.
EFI_HANDLE gCurrentDriver = nullptr;
std::vector<DriverHealthNode> gDriverHealthList;

EFI_HANDLE HealthDriver(size_t number) {
    const auto drivers = HandlesWith<EFI_DRIVER_HEALTH_PROTOCOL>();
    return number < drivers.size() ? drivers[number] : nullptr;
}

std::optional<EFI_DRIVER_HEALTH_STATUS> AskState(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child,
                                                 EFI_DRIVER_HEALTH_HII_MESSAGE** messages = nullptr,
                                                 EFI_HII_HANDLE* form = nullptr) {
    auto* health = ProtocolOn<EFI_DRIVER_HEALTH_PROTOCOL>(driver);
    EFI_DRIVER_HEALTH_STATUS state = EfiDriverHealthStatusFailed;
    if (!health || EFI_ERROR(health->GetHealthStatus(health, controller, child, &state, messages, form)))
        return std::nullopt;
    return state;
}

bool Repair(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child) {
    auto* health = ProtocolOn<EFI_DRIVER_HEALTH_PROTOCOL>(driver);
    return health && !EFI_ERROR(health->Repair(health, controller, child, nullptr));
}

std::u16string LineOf(const std::u16string& name, std::optional<EFI_DRIVER_HEALTH_STATUS> state) {
    return state && *state < std::size(kStateNames) ? Format(u"%s     %s", name, EngineText(kStateNames[*state]))
                                                    : name;
}

// The driver's name for itself or, with a node, for that controller; in the first language that it has.
std::optional<std::u16string> ComponentName(EFI_HANDLE driver, const DriverHealthNode* node = nullptr) {
    auto* names = ProtocolOn<EFI_COMPONENT_NAME2_PROTOCOL>(driver);
    if (!names || !names->SupportedLanguages) return std::nullopt;
    const std::string_view languages = names->SupportedLanguages;
    const std::string language{languages.substr(0, languages.find(';'))};
    char16_t* name = nullptr;
    const EFI_STATUS status =
        node ? names->GetControllerName(names, node->controller, node->child, language.c_str(), &name)
             : names->GetDriverName(names, language.c_str(), &name);
    return EFI_ERROR(status) || !name ? std::nullopt : std::optional<std::u16string>{name};
}

void CollectControllerHealth() {
    const auto append = [](EFI_HANDLE controller, EFI_HANDLE child) {
        if (const auto state = AskState(gCurrentDriver, controller, child))
            gDriverHealthList.push_back({controller, child, *state});
    };
    const auto handles = EveryHandle();
    for (const EFI_HANDLE controller : handles) {
        append(controller, nullptr);
        for (const EFI_HANDLE child : handles) append(controller, child);
    }
}

void ShowHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
    std::u16string text;
    for (size_t i = 0; messages && i < kMostMessages && messages[i].HiiHandle; ++i) {
        if (messages[i].StringId != kNoToken) text += HiiText(messages[i].HiiHandle, messages[i].StringId) + u'\n';
    }
    if (!text.empty()) ShowEngineMessage(EngineText(Str::DriverHealth), text);
}

// Asks for the state again, shows the driver's messages, and leads the link to its form when it needs configuring.
void ReportState(DriverHealthNode& node, ControlRecord& link) {
    Pool<EFI_DRIVER_HEALTH_HII_MESSAGE> messages;
    EFI_HII_HANDLE form = nullptr;
    const auto state = AskState(gCurrentDriver, node.controller, node.child, messages.Out(), &form);
    if (!state) return;
    node.state = *state;
    ShowHealthMessages(messages.Get());
    if (*state != EfiDriverHealthStatusConfigurationRequired || !form) return;

    const auto page = std::ranges::find(gPageList, form, &PageRecord::hiiHandle);
    if (page == gPageList.end() || page->number == link.page) return;
    link.destinationPage = page->number;
    page->flags &= ~PageFlag::kTopLevel;
    page->parent = link.page;
}

bool Confirm(Str question) {
    return ShowEngineMessage(EngineText(Str::DriverHealth), EngineText(question), MessageBoxType::OkCancel);
}

void RepairAllAndReset() {
    for (const DriverHealthNode& node : std::exchange(gDriverHealthList, {})) {
        if (node.state == EfiDriverHealthStatusRepairRequired) Repair(gCurrentDriver, node.controller, node.child);
    }
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

bool IsManaging(const ProtocolUse& use) {
    return use.Attributes & (EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER | EFI_OPEN_PROTOCOL_BY_DRIVER);
}

// Drivers may hold each other's protocols, so each agent is followed once.
bool IsControllerUnderAgent(EFI_HANDLE agent, EFI_HANDLE handle) {
    std::vector<EFI_HANDLE> agents(1, agent);
    for (size_t next = 0; next < agents.size(); ++next) {
        for (const ProtocolUse& use : GetProtocolUses(agents[next])) {
            if (!IsManaging(use)) continue;
            if (use.AgentHandle == handle || use.ControllerHandle == handle) return true;
            if (!std::ranges::count(agents, use.AgentHandle)) agents.push_back(use.AgentHandle);
        }
    }
    return false;
}

// The handle whose health interface speaks for a controller: its own, else that of the driver that manages it.
EFI_HANDLE FindManagingHealthDriver(EFI_HANDLE controller) {
    const auto uses = GetProtocolUses(controller);
    for (const EFI_HANDLE driver : HandlesWith<EFI_DRIVER_HEALTH_PROTOCOL>()) {
        const auto holds = [&](const ProtocolUse& use) { return IsManaging(use) && use.AgentHandle == driver; };
        if (!std::ranges::any_of(uses, holds) && !IsControllerUnderAgent(driver, controller)) continue;
        return ProtocolOn<EFI_DRIVER_HEALTH_PROTOCOL>(controller) ? controller : driver;
    }
    return nullptr;
}

}  // namespace

std::optional<std::u16string> BuildDriverHealthList(size_t driverNumber) {
    const EFI_HANDLE driver = HealthDriver(driverNumber);
    if (!driver) return std::nullopt;
    auto name = ComponentName(driver);
    if (!name) {
        const DevicePath path = DevicePath::Of(driver);
        name = path.Empty() ? Format(EngineText(Str::DriverAtHandle), driver) : DevicePathToText(path);
    }
    return LineOf(*name, AskState(driver, nullptr, nullptr));
}

EFI_STATUS SaveDriverHealthCount(size_t driverNumber) {
    gDriverHealthList.clear();
    gCurrentDriver = HealthDriver(driverNumber);
    if (gCurrentDriver) CollectControllerHealth();
    const EFI_STATUS status = KeepFirmwareValueAs(kControllerCount, uint64_t{gDriverHealthList.size()});
    // The page counts its rows by the current value, not by the stored one.
    if (const auto index = FindVariable(kControllerCount.name, kControllerCount.guid)) RefreshCacheEntry(*index);
    return status;
}

std::optional<std::u16string> BuildControllerHealthList(size_t nodeNumber) {
    if (nodeNumber >= gDriverHealthList.size()) return std::nullopt;
    DriverHealthNode& node = gDriverHealthList[nodeNumber];
    const auto state = AskState(gCurrentDriver, node.controller, node.child);
    if (!state) return std::nullopt;
    node.state = *state;
    const auto name = ComponentName(gCurrentDriver, &node);
    return LineOf(name ? *name : Format(EngineText(Str::ControllerChild), node.controller, node.child), state);
}

void ProcessDriverHealthItem(ControlRecord& link, size_t nodeNumber) {
    if (nodeNumber >= gDriverHealthList.size()) return;
    DriverHealthNode& node = gDriverHealthList[nodeNumber];
    switch (node.state) {
        case EfiDriverHealthStatusRepairRequired:
            if (Repair(gCurrentDriver, node.controller, node.child)) ReportState(node, link);
            break;
        case EfiDriverHealthStatusReconnectRequired:
            if (!Confirm(Str::ReconnectQuestion)) break;
            gBS->DisconnectController(node.controller, nullptr, nullptr);
            gBS->ConnectController(node.controller, nullptr, nullptr, true);
            break;
        case EfiDriverHealthStatusRebootRequired:
            if (Confirm(Str::RebootQuestion)) RepairAllAndReset();
            break;
        default: ReportState(node, link);
    }
}

EFI_STATUS CheckBootDeviceHealth(const DevicePath& path) {
    const auto device = path.LocateDevice(EFI_DEVICE_PATH_PROTOCOL::kGuid);
    if (!device) return EFI_NOT_FOUND;
    const EFI_HANDLE driver = FindManagingHealthDriver(device->handle);
    if (AskState(driver, device->handle, nullptr) == EfiDriverHealthStatusRepairRequired &&
        !Repair(driver, device->handle, nullptr)) {
        return EFI_UNSUPPORTED;
    }
    return AskState(driver, device->handle, nullptr) == EfiDriverHealthStatusHealthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
