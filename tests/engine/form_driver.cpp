/*
 * Plays a driver that publishes forms through HII, so that a test can control what the engine
 * receives from configuration access. The first Install puts the access protocol and a device path
 * on a handle, and each Install adds a package list for that handle. The protocol functions then
 * work on the byte store in the same object and count or record their calls. OpenFormSet installs
 * the forms before it builds the setup data, and Page and Question look things up in the resulting
 * tables.
 */
#include "tests/engine/form_driver.h"

#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/priority_lists.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "engine/values/changes.h"
#include "uefi/base/device_path.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/base/variable.h"
#include "uefi/protocol/hii_config_routing.h"
#include "uefi/protocol/hii_database.h"

// The protocol is a private base of FormDriver, so the installed pointer leads back to the driver
// by a downcast. This holds only for the interface that InstallAccess installs.
FormDriver& FormDriver::From(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self) {
    return const_cast<FormDriver&>(static_cast<const FormDriver&>(*self));
}

void FormDriver::InstallAccess() {
    ExtractConfig = [](auto* self, const char16_t* request, char16_t** progress, char16_t** results) {
        FormDriver& driver = From(self);
        ++driver.extracts;
        // A canned response goes out in a pool copy, which Release hands over to the caller.
        if (driver.cannedResponse.empty()) {
            return gHii.routing->BlockToConfig(gHii.routing, request, driver.store.data(), driver.store.size(), results,
                                               progress);
        }
        *results = PoolCopy(driver.cannedResponse).Release();
        return EFI_SUCCESS;
    };
    RouteConfig = [](auto* self, const char16_t* configuration, char16_t** progress) {
        FormDriver& driver = From(self);
        driver.routed.push_back(configuration);
        // Conversion works on a copy, so a configuration that fails halfway leaves the driver's
        // store as it was.
        Bytes store = driver.store;
        size_t size = store.size();
        // The request is already in routed here, so refused ones are recorded too. With a canned
        // response, even a successful status leaves the store alone.
        if (EFI_ERROR(driver.routeStatus) || !driver.cannedResponse.empty()) return driver.routeStatus;
        EFI_STATUS status = gHii.routing->ConfigToBlock(gHii.routing, configuration, store.data(), &size, progress);
        if (!EFI_ERROR(status) && !driver.keptIn.empty())
            status = WriteVariable({driver.keptIn, kGuid}, kStoredVariable, store);
        if (!EFI_ERROR(status)) driver.store = store;
        return status;
    };
    Callback = [](auto* self, EFI_BROWSER_ACTION action, uint16_t question, uint8_t, EFI_IFR_TYPE_VALUE* value,
                  EFI_BROWSER_ACTION_REQUEST* request) {
        FormDriver& driver = From(self);
        // The record takes the 16-bit member whatever the question's type; onCallback gets the
        // whole value and can change it.
        const Call call{action, question, value->u16};
        driver.calls.push_back(call);
        return driver.onCallback ? driver.onCallback(call, *value, *request) : EFI_SUCCESS;
    };
    // The protocol database keeps the pointer and not the bytes, so they live in a member. A
    // devicePath set after the first Install has no effect.
    path_ = ToBytes(devicePath.value_or(DevicePath().AppendNode(HardwareVendorNode{kGuid})).View());
    ::Install(handle_, EFI_DEVICE_PATH_PROTOCOL::kGuid, path_.data());
    ::Install<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle_, *this);
}

void FormDriver::Install(const Bytes& formSet, std::vector<std::u16string> texts) {
    if (!handle_) InstallAccess();
    if (const auto kept = keptIn.empty() ? std::nullopt : ReadVariable({keptIn, kGuid})) store = *kept;
    // This text takes token 1, which the IFR builder uses as kTitle, and moves the test's own
    // texts to 2 and up.
    texts.insert(texts.begin(), u"Test driver");
    hiiHandle = platform::AddPackages(
        {platform::Package(EFI_HII_PACKAGE_FORMS, formSet), platform::StringPackage("en-US", texts)}, handle_);
}

void FormDriver::Update(const Bytes& formSet) {
    // The list holds forms alone. HII replaces just the package types found in an update, so the
    // strings from Install stay.
    const Bytes list = platform::PackageList(kGuid, {platform::Package(EFI_HII_PACKAGE_FORMS, formSet)});
    gHii.database->UpdatePackageList(gHii.database, hiiHandle,
                                     reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()));
}

void FormDriver::Remove() { gHii.database->RemovePackageList(gHii.database, hiiHandle); }

void EngineTest::SetUp() {
    LoadDriver();
    EnumerateBootOptions();
    BuildLanguageTable();
    gPostServices.ShowMessage = [](const char16_t* title, const char16_t* text, MessageBoxType, uint8_t* answer) {
        messages.push_back(std::u16string{title} + u": " + text);
        if (answer) *answer = kAnswerYes;
        return EFI_SUCCESS;
    };
}

void EngineTest::OpenFormSet(const Bytes& formSet) {
    driver.Install(formSet, texts);
    ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
}

// Throwing makes a missing form fail the test at once instead of returning a reference to nothing.
PageRecord& EngineTest::Page(uint16_t formId) {
    PageRecord* page = FindPageByFormSet(FormDriver::kGuid, formId);
    if (!page) throw std::out_of_range("no such form");
    return *page;
}

// The lookup is given the page of form 1, so tests put the questions they ask for there.
const ControlRecord& EngineTest::Question(uint16_t id) {
    const ControlRecord* question = FindQuestion(Page(), id);
    if (!question) throw std::out_of_range("no such question");
    return *question;
}
