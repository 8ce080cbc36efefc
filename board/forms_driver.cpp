#include "board/forms_driver.h"

#include <map>

#include "board/form_data.h"
#include "board/form_texts.h"
#include "board/sensors/machine.h"
#include "uefi/base/device_path.h"
#include "uefi/base/format.h"
#include "uefi/base/report.h"
#include "uefi/ifr.h"
#include "uefi/protocol/hii_config_access.h"
#include "uefi/protocol/hii_database.h"
#include "uefi/vendor/setup_variable.h"

namespace board {
namespace {

using form::Question;

#define SAME_FIELD(setting, member) static_assert(form::Setup::setting.offset == offsetof(SetupVariable, member))
SAME_FIELD(kFastBoot, fastBoot);
SAME_FIELD(kFastBootUsb, fastBootKeyboard);
SAME_FIELD(kTpmSupport, tpmSupport);
SAME_FIELD(kTpmMissing, tpmAbsent);
SAME_FIELD(kTpmDevice, discreteTpm);
SAME_FIELD(kHideStorageList, hideStorageList);
SAME_FIELD(kChassisState, postErrorCode);
SAME_FIELD(kChassisIntrusion, postErrorPending);
SAME_FIELD(kCsmChoice, csmLaunch);
SAME_FIELD(kCsmMode, csmSupport);
SAME_FIELD(kBootDeviceControl, csmBootDevices);
SAME_FIELD(kNetworkRom, csmNetworkRoms);
SAME_FIELD(kStorageRom, csmStorageRoms);
SAME_FIELD(kVideoRom, csmVideoRoms);
SAME_FIELD(kOtherRom, csmOtherPciRoms);
SAME_FIELD(kStartInBriskMode, startInBriskMode);
SAME_FIELD(kTuningMode, tuningMode);
SAME_FIELD(kNoTabAnimation, noTabAnimation);
SAME_FIELD(kRefuseBootMenu, bootMenuDisabled);
SAME_FIELD(kLogoKeyHints, showKeyHint);
SAME_FIELD(kOmitHeaderImage, omitHeaderImage);
#undef SAME_FIELD
static_assert(form::Setup::kVariable.size == sizeof(SetupVariable));

constexpr VariableId kStandardDefaults{u"StdDefaults", "4599D26F-1A11-49B8-B91F-858745CFF824"_guid};

EFI_HII_HANDLE gForms = nullptr;
DevicePath gDevicePath;
std::map<Question, void (*)()> gActions;

// The setup driver deletes the option; its entry in the list of choices is ours to take away.
void ForgetOption(const Setting<uint32_t>& present, uint16_t number) {
    if (number < 8 * sizeof(uint32_t)) present.Edit(present.Edited() & ~(1u << number));
}

EFI_BROWSER_ACTION_REQUEST OnChanged(Question question, const EFI_IFR_TYPE_VALUE* value) {
    if (question == Question::FrontPage) return EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT;

    // A link of the list of memory slots reports its position in place of a question id.
    if (const auto slot = static_cast<size_t>(question); slot < std::size(kMemorySlots)) {
        FormTexts{gForms}.ShowMemoryModule(slot);
    } else if (question == Question::DeleteBootOption && value) {
        ForgetOption(form::DeleteBootOption::kPresent, value->u16);
    } else if (question == Question::DeleteDriverOption && value) {
        ForgetOption(form::DeleteDriverOption::kPresent, value->u16);
    } else if (const auto action = gActions.find(question); action != gActions.end()) {
        action->second();
    }
    return EFI_BROWSER_ACTION_REQUEST_NONE;
}

EFI_STATUS Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID id, uint8_t,
                    EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request) {
    const Question question{id};
    switch (action) {
        case EFI_BROWSER_ACTION_FORM_OPEN:
            if (question == Question::Opening) FormTexts{gForms}.FillAll();
            return EFI_SUCCESS;
        case EFI_BROWSER_ACTION_RETRIEVE:
        case EFI_BROWSER_ACTION_CHANGING: FormTexts{gForms}.RefreshReading(question); return EFI_SUCCESS;
        case EFI_BROWSER_ACTION_CHANGED: *request = OnChanged(question, value); return EFI_SUCCESS;
        default: return EFI_UNSUPPORTED;
    }
}

// Every store of the forms is a UEFI variable, which the browser reads and writes itself.
EFI_HII_CONFIG_ACCESS_PROTOCOL gConfigAccess{
    [](const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request, char16_t** progress, char16_t**) -> EFI_STATUS {
        *progress = const_cast<char16_t*>(request);
        return EFI_NOT_FOUND;
    },
    [](const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration, char16_t** progress) -> EFI_STATUS {
        *progress = const_cast<char16_t*>(configuration);
        return EFI_NOT_FOUND;
    },
    Callback,
};

}  // namespace

void CreateSettings() {
    for (const auto& [variable, defaults] : form::kVariableDefaults) {
        // A boot-time copy with runtime access is not the firmware's. A stored one of the right size stays whatever
        // its attributes: the driver keeps the passwords that older firmware stored open to the operating system.
        const bool bootTime = !(variable.attributes & EFI_VARIABLE_NON_VOLATILE);
        const auto stored = bootTime ? variable.Read() : ReadVariable(variable.Id());
        if (!stored || stored->size() != variable.size) variable.Write(defaults);
    }
    // Without them, loading defaults takes each question's own default, never values of the operating system's.
    if (const EFI_STATUS status = WriteFirmwareOnlyVariable(kStandardDefaults, form::kDefaultsStore); EFI_ERROR(status))
        ReportDebugText(Format("the standard defaults could not be published (%r)\n", status));
}

void InstallForms() {
    CreateSettings();

    gDevicePath = DevicePath{}.AppendNode(HardwareVendorNode{form::kFormSetGuid});
    EFI_HANDLE driver = InstallOnNewHandle(gConfigAccess);
    Install(driver, EFI_DEVICE_PATH_PROTOCOL::kGuid, const_cast<EFI_DEVICE_PATH_PROTOCOL*>(gDevicePath.Get()));

    const auto* packages = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(form::kPackageList);
    if (const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>()) {
        database->NewPackageList(database, packages, driver, &gForms);
    }
}

void OnAction(Question question, void (*handler)()) { gActions[question] = handler; }

}  // namespace board
