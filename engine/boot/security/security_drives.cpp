#include "engine/boot/security/security_drives.h"

#include <algorithm>

#include "engine/boot/options/disks.h"
#include "engine/boot/options/port_names.h"
#include "engine/boot/options/priority_lists.h"
#include "engine/hii_strings.h"
#include "engine/text/dialogs.h"
#include "engine/text/string_helpers.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/protocol/disk_info.h"
#include "uefi/protocol/hii_string.h"

namespace {

std::vector<DriveSecurityRecord> gSecurityDrives;
uint16_t gSecurityDriveCount = 0;
std::vector<EFI_HANDLE> gEnumeratedHandles;

std::vector<std::string> EnginePackageLanguages() {
    size_t size = 0;
    char none = 0;
    if (gHii.strings->GetLanguages(gHii.strings, gEngineHiiHandle, &none, &size) != EFI_BUFFER_TOO_SMALL) return {};
    std::string list(size, '\0');
    if (EFI_ERROR(gHii.strings->GetLanguages(gHii.strings, gEngineHiiHandle, list.data(), &size))) return {};
    return SplitLanguageCodes(list.c_str());
}

// In every language of the package, which may be more than the platform lists.
uint16_t AddDriveString(const std::u16string& text) {
    uint16_t token = 0;
    for (const std::string& language : EnginePackageLanguages()) {
        const uint16_t result = SetHiiString(gEngineHiiHandle, token, language, text);
        if (result == kNoToken) break;
        token = result;
    }
    return token != 0 ? token : SetStringInAllLanguages(gEngineHiiHandle, text);
}

class DriveTableBuilder {
public:
    void Add(EFI_HANDLE handle) {
        auto* drive = ProtocolOn<DriveSecurityProtocol>(handle);
        if (!drive) return;
        if (const auto old = std::ranges::find(gSecurityDrives, handle, &DriveSecurityRecord::handle);
            old != gSecurityDrives.end()) {
            table_.emplace_back(*old).drive = drive;
        } else if (DevicePath::Of(handle).Contains(DeviceNodeKind::Pci) && LearnChannel(handle, *drive)) {
            AddNew({.drive = drive, .hiiHandle = gEngineHiiHandle, .handle = handle});
        }
    }

    std::vector<DriveSecurityRecord> Take() { return std::move(table_); }

private:
    bool LearnChannel(EFI_HANDLE handle, const DriveSecurityProtocol& drive) {
        portLabel_.reset();
        if (drive.bus != DriveBus::Ahci) return true;
        auto* info = ProtocolOn<EFI_DISK_INFO_PROTOCOL>(handle);
        uint32_t channel = 0, device = 0;
        if (info && !EFI_ERROR(info->WhichIde(info, &channel, &device))) channel_ = channel;
        portLabel_ = GetDiskPortLabel(handle);
        return info != nullptr;
    }

    // The board's name of the port, as the dashboard and the boot pages give it; the bare channel without one.
    std::u16string DisplayName(DriveBus bus, const std::u16string& model) const {
        if (bus == DriveBus::Nvme) return model;
        if (portLabel_) return *portLabel_ + model;
        if (channel_) return Format(u"P%d:%s", *channel_, model);
        return Format(u"%s%d:%s", EngineText(Str::DrivePrefix), table_.size(), model);
    }

    void AddNew(DriveSecurityRecord record) {
        const auto status = record.Status();
        if (!status) return;
        const DriveSecurityContext* context = record.drive->context;
        const std::u16string model = context ? WithoutTrailingSpaces(Ucs2Field(BytesOf(context->model))) : u"";
        record.locked = *status & DriveSecurityProtocol::kLocked;
        record.modelToken = AddDriveString(model);
        record.nameToken = AddDriveString(DisplayName(record.drive->bus, model));
        table_.push_back(record);
    }

    std::vector<DriveSecurityRecord> table_;
    std::optional<uint32_t> channel_;
    std::optional<std::u16string> portLabel_;
};

}  // namespace

DrivePassword::DrivePassword(std::u16string_view typed) {
    std::ranges::transform(typed.substr(0, kDrivePasswordLength), text,
                           [](char16_t unit) { return static_cast<char>(ToUpper(unit)); });
}

std::optional<uint16_t> DriveSecurityRecord::Status() const {
    uint16_t status = 0;
    return EFI_ERROR(drive->GetSecurityStatus(drive, &status)) ? std::nullopt : std::optional{status};
}

std::span<DriveSecurityRecord> EnumerateSecurityDrives() {
    std::vector<EFI_HANDLE> handles = HandlesWith<DriveSecurityProtocol>();
    if (!gSecurityDrives.empty() && std::ranges::is_permutation(handles, gEnumeratedHandles)) return gSecurityDrives;

    DriveTableBuilder builder;
    for (const EFI_HANDLE handle : handles) builder.Add(handle);
    gSecurityDrives = builder.Take();
    gSecurityDriveCount = static_cast<uint16_t>(gSecurityDrives.size());
    gEnumeratedHandles = std::move(handles);
    for (const DriveSecurityRecord& record : gSecurityDrives) {
        record.drive->engineDriveCount = &gSecurityDriveCount;
        record.drive->engineDriveTable = gSecurityDrives.data();
    }
    return gSecurityDrives;
}

DriveSecurityRecord* GetSecurityDrive(size_t index) {
    return index < gSecurityDrives.size() ? &gSecurityDrives[index] : nullptr;
}

EFI_STATUS UnlockDrive(DriveSecurityRecord& record, DrivePasswordKind kind, std::u16string_view text) {
    const DrivePassword password{text};
    if (EFI_ERROR(record.drive->Unlock(record.drive, kind, password.text))) return EFI_ACCESS_DENIED;
    record.password = password;
    record.locked = false;
    record.unlockedByUser |= kind == DrivePasswordKind::User;
    return EFI_SUCCESS;
}

EFI_STATUS SetDrivePassword(size_t index, DrivePasswordKind kind, std::u16string_view text) {
    const DriveSecurityRecord* record = GetSecurityDrive(index);
    if (!record) {
        uint8_t answer = 0;
        TextMessageBox(u"", EngineText(Str::DrivePasswordUnsupported).c_str(), MessageBoxType::Ok, &answer);
        return EFI_NOT_FOUND;
    }
    const auto status = record->Status();
    if (!status) return EFI_DEVICE_ERROR;
    if (*status & DriveSecurityProtocol::kLocked) return EFI_ACCESS_DENIED;

    DriveSecurityProtocol* drive = record->drive;
    if (text.empty()) return drive->DisablePassword(drive, kind, record->password.text);
    return drive->SetPassword(drive, kind, DrivePassword{text}.text, 0);
}
