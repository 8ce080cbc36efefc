#include "engine/values/defaults.h"

#include <algorithm>

#include "engine/boot/options/bbs_table.h"
#include "engine/boot/options/legacy_order.h"
#include "engine/boot/security/passwords.h"
#include "engine/forms/records.h"
#include "engine/hooks.h"
#include "engine/text/page_defaults.h"
#include "engine/values/changes.h"
#include "engine/values/nvar_store.h"
#include "uefi/base/device_path.h"
#include "uefi/base/text.h"
#include "uefi/vendor/default_orders.h"

namespace {

using namespace VariableIndex;

constexpr EFI_GUID kDefaultsImageGuid = "4599D26F-1A11-49B8-B91F-858745CFF824"_guid;
constexpr VariableId kStdDefaults{u"StdDefaults", kDefaultsImageGuid};
constexpr VariableId kMfgDefaults{u"MfgDefaults", kDefaultsImageGuid};

constexpr uint32_t kNotInUserDefaults[] = {kUserDefaults,   kLinkTable,   kBootOrder,
                                           kLegacyDevOrder, kBootManager, kBootNowCount};

Bytes gSavedLanguage;

Bytes ReadOrEmpty(const VariableId& id) { return ReadVariable(id).value_or(Bytes{}); }

// The default images and orders come from the platform alone: a copy that an operating system could have written
// would make "load defaults" apply its values.
Bytes ReadPlatformDefault(const VariableId& id) { return ReadFirmwareOnlyVariable(id).value_or(Bytes{}); }

void BuildDefaultCaches() {
    gStdDefaultsCache = gMfgDefaultsCache = ReadAllSetupVariables();
    for (const PageRecord& page : gPageList) {
        if (page.IsLive()) StorePageDefaults(page, UINT32_MAX);
    }
    ApplyDefaultsImage(ReadPlatformDefault(kStdDefaults), gStdDefaultsCache);
    ApplyDefaultsImage(ReadPlatformDefault(kMfgDefaults), gMfgDefaultsCache);
}

bool StartsWithUsbDevice(const LegacyGroupEntry& group, const BbsTable& bbs) {
    if (group.words.empty()) return false;
    const DevicePath path = bbs.PathOf(BbsIndexOf(group.words.front()));
    return path.Contains(DeviceNodeKind::Usb) || path.Contains(DeviceNodeKind::UsbClass) ||
           path.Contains(DeviceNodeKind::UsbWwid);
}

// The default groups in the order of the current ones; empty when the two values do not describe the same devices.
Bytes ReorderDefaultLegacyDevOrder(ByteView defaults) {
    const Bytes current = ReadOrEmpty(kLegacyDevOrderVariable);
    const LegacyGroups defaultGroups = ReadLegacyGroups(defaults);
    const auto bbs = GetBbsTable();
    if (!bbs || current.size() != defaults.size() || defaultGroups.lengthError) return {};

    ByteWriter out;
    for (const LegacyGroupEntry& group : ReadLegacyGroups(current).entries) {
        // Hard disks come in two groups, one of them for USB drives.
        const bool isDisks = group.type == static_cast<uint32_t>(BbsDeviceType::HardDisk);
        const auto match = std::ranges::find_if(defaultGroups.entries, [&](const LegacyGroupEntry& candidate) {
            return candidate.type == group.type &&
                   (!isDisks || StartsWithUsbDevice(candidate, *bbs) == StartsWithUsbDevice(group, *bbs));
        });
        if (match != defaultGroups.entries.end()) match->AppendTo(out);
    }
    return out.Take();
}

struct UserDefaultsRecord {
    uint32_t index;
    EFI_GUID guid;
    std::u16string name;
    ByteView value;

    bool Names(const VariableRecord& variable) const {
        return variable.guid == guid && variable.Name() == name && !(variable.flags & VariableFlag::kScratch);
    }
};

std::optional<UserDefaultsRecord> ReadUserDefaultsRecord(ByteReader& in) {
    const uint32_t index = in.U32();
    const uint16_t size = in.U16();
    UserDefaultsRecord record{index, in.Guid(), Ucs2Field(in.Bytes(sizeof(VariableRecord::name))), in.Bytes(size)};
    return in.Ok() ? std::optional{std::move(record)} : std::nullopt;
}

// Drivers come and go between boots, so a variable may have moved to another index.
std::optional<size_t> FindTarget(const UserDefaultsRecord& record) {
    const size_t count = std::min(gVariableList.size(), gVariableCache.size());
    if (record.index < count && gVariableCache[record.index].size() == record.value.size() &&
        record.Names(gVariableList[record.index])) {
        return record.index;
    }
    for (size_t index = 0; index < count; ++index) {
        if (gVariableList[index].size == record.value.size() && record.Names(gVariableList[index])) return index;
    }
    return std::nullopt;
}

}  // namespace

void ApplyDefaultsImage(ByteView image, ValueCache& cache) {
    const NvarStore store{image};
    for (uint32_t index = 0; index < gVariableList.size(); ++index) {
        const VariableRecord& variable = gVariableList[index];
        const auto value = store.Find(variable.Name(), variable.guid);
        // Defaults never change the passwords, which come first in their variable.
        const size_t start = index == kEngineVariable ? offsetof(EngineVariable, quietBootMode) : 0;
        if (value && value->size() > start) WriteCacheBytes(cache, index, start, value->subspan(start));
    }
}

void LoadDefaultCaches() {
    BuildDefaultCaches();
    const auto setOrder = [](uint32_t index, Bytes order) {
        if (index >= gStdDefaultsCache.size()) return;
        gStdDefaultsCache[index] = std::move(order);
        gMfgDefaultsCache[index].clear();
    };
    setOrder(kBootOrder, ReadPlatformDefault(kDefaultBootOrderVariable));
    setOrder(kDriverOrder, ReadPlatformDefault(kDefaultDriverOrderVariable));
    setOrder(kLegacyDevOrder, ReorderDefaultLegacyDevOrder(ReadPlatformDefault(kDefaultLegacyDevOrderVariable)));
    gSavedLanguage = ReadSetupVariable(kLanguage);
    InvokeHook(HookId::AfterLoadDefaultCaches);
}

const Bytes& SavedLanguage() { return gSavedLanguage; }

EFI_STATUS SaveUserDefaults() {
    ByteWriter image;
    uint32_t count = 0;
    image.U32(count);
    for (uint32_t index = 0; index < gVariableCache.size(); ++index) {
        const VariableRecord& variable = gVariableList[index];
        const Bytes& value = gVariableCache[index];
        const bool hasValue =
            !value.empty() && value.size() <= UINT16_MAX && !(variable.flags & VariableFlag::kScratch);
        if (!hasValue || std::ranges::count(kNotInUserDefaults, index)) continue;
        image.U32(index)
            .U16(static_cast<uint16_t>(value.size()))
            .Guid(variable.guid)
            .Write(variable.name)
            .Append(value);
        ++count;
    }
    WriteAt(image.View(), 0, count);
    return WriteSetupVariable(kUserDefaults, image.View());
}

void RestoreUserDefaults() {
    const Bytes image = CopyCacheEntry(kUserDefaults);
    if (image.empty()) return;
    ByteReader in{image};
    for (uint32_t left = in.U32(); left > 0; --left) {
        const auto record = ReadUserDefaultsRecord(in);
        if (!record) break;
        if (const auto index = FindTarget(*record)) CopyBytes(gVariableCache[*index], record->value);
    }
    InvokeHook(HookId::AfterRestoreUserDefaults);
    gResetRequired = true;
}
