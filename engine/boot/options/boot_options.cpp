#include "engine/boot/options/boot_options.h"

#include <algorithm>

#include "engine/boot/options/boot_order.h"
#include "engine/boot/options/disks.h"
#include "engine/boot/options/legacy_groups.h"
#include "engine/boot/post/hot_keys.h"
#include "engine/boot_flow.h"
#include "engine/devices.h"
#include "engine/values/variables.h"
#include "uefi/base/format.h"
#include "uefi/base/text.h"
#include "uefi/base/variable.h"
#include "uefi/protocol/unicode_collation.h"

OptionTable gBootOptions;
OptionTable gDriverOptions;
uint16_t gFreeBootOptionNumber = UINT16_MAX;
uint16_t gFreeDriverOptionNumber = UINT16_MAX;

namespace {

constexpr size_t kNumberDigits = 4;

bool gTablesComplete = false;
std::optional<uint16_t> gSelectedLegacyOption;

// Names under other vendors' GUIDs come by too, so a number can be met twice.
BootOptionRecord* LoadOption(OptionTable& table, const std::u16string& variableName, uint16_t number) {
    if (FindOption(table, number)) return nullptr;
    const auto value = ReadVariable(variableName);
    auto option = value ? ParseLoadOption(*value) : std::nullopt;
    if (!option) return nullptr;
    option->number = number;
    option->variableName = variableName;
    return &table.emplace_back(std::move(*option));
}

void LoadBootOption(const std::u16string& variableName, uint16_t number) {
    BootOptionRecord* option = LoadOption(gBootOptions, variableName, number);
    const auto size = option ? GetDriveSizeText(option->devicePath) : std::nullopt;
    if (size) option->description = WithoutTrailingSpaces(option->description) + *size;
}

void LoadFirstBootOption() {
    if (const auto first = ReadAt<uint16_t>(ReadVariableCached(VariableIndex::kBootOrder)))
        LoadBootOption(Format(u"Boot%04X", *first), *first);
}

void LoadAllOptions() {
    for (const auto& [name, guid] : ListVariables()) {
        if (const auto boot = MatchNumberedName(name, u"Boot")) {
            LoadBootOption(name, *boot);
        } else if (const auto driver = MatchNumberedName(name, u"Driver")) {
            LoadOption(gDriverOptions, name, *driver);
        } else if (MatchNumberedName(name, u"Key")) {
            AddBootHotKey(name);
        }
    }
}

uint16_t HighestFreeNumber(OptionTable& table) {
    uint16_t number = UINT16_MAX;
    while (number > 0 && FindOption(table, number)) --number;
    return number;
}

}  // namespace

std::optional<uint16_t> BootOptionRecord::BbsType() const {
    const auto node = LeadingNode<BbsNode>(devicePath);
    return node ? std::optional<uint16_t>{node->DeviceType} : std::nullopt;
}

EFI_STATUS EnumerateBootOptions() {
    gBootOptions.clear();
    gDriverOptions.clear();
    gFreeBootOptionNumber = gFreeDriverOptionNumber = UINT16_MAX;
    gTablesComplete = false;
    ForgetDeletedOptions();
    if (!LocateUnicodeCollation()) return EFI_NOT_FOUND;
    ClearBootHotKeys();

    gTablesComplete = ReadStoredBootFlow() != BootFlowRequest::FastBoot;
    gTablesComplete ? LoadAllOptions() : LoadFirstBootOption();
    gFreeBootOptionNumber = HighestFreeNumber(gBootOptions);
    gFreeDriverOptionNumber = HighestFreeNumber(gDriverOptions);
    if (gTablesComplete) {
        RepairBootOrder();
        RepairDriverOrder();
    }
    return EFI_SUCCESS;
}

bool AreOptionTablesComplete() { return gTablesComplete; }

std::optional<uint16_t> MatchNumberedName(const std::u16string& name, std::u16string_view prefix) {
    if (name.size() != prefix.size() + kNumberDigits) return std::nullopt;
    auto* collation = LocateUnicodeCollation();
    const auto pattern = Format(u"%s[0-9a-f][0-9a-f][0-9a-f][0-9a-f]", prefix);
    if (!collation || !collation->MetaiMatch(collation, name.c_str(), pattern.c_str())) return std::nullopt;
    return ParseUnsigned(std::u16string_view{name}.substr(prefix.size()), 16);
}

std::optional<BootOptionRecord> ParseLoadOption(ByteView value) {
    ByteReader in{value};
    BootOptionRecord option;
    option.attributes = in.U32();
    const size_t pathListLength = in.U16();
    option.description = in.Ucs2();
    const ByteView pathList = in.Bytes(pathListLength);
    auto path = DevicePath::Parse(pathList);
    if (!in.Ok() || !path) return std::nullopt;

    option.furtherPaths = ToBytes(pathList.subspan(path->View().size()));
    option.devicePath = std::move(*path);
    option.optionalData = ToBytes(in.Rest());
    return option;
}

BootOptionRecord* FindOption(OptionTable& table, uint16_t number) {
    const auto found = std::ranges::find(table, number, &BootOptionRecord::number);
    return found != table.end() ? &*found : nullptr;
}

BootOptionRecord* FindBootOption(uint16_t number) { return FindOption(gBootOptions, number); }

BootOptionRecord* FindDriverOption(uint16_t number) { return FindOption(gDriverOptions, number); }

std::optional<std::u16string> GetBootOptionName(const BootOptionRecord& option) {
    return option.IsLegacy() ? GetLegacyGroupName(option) : option.description;
}

void SelectLegacyGroup(size_t n) {
    for (const BootOptionRecord& option : gBootOptions) {
        if (!option.IsLegacy() || option.IsHidden() || n-- > 0) continue;
        gSelectedLegacyOption = option.number;
        return;
    }
}

BootOptionRecord* SelectedLegacyGroup() {
    return gSelectedLegacyOption ? FindBootOption(*gSelectedLegacyOption) : nullptr;
}

void PublishLegacyMemberCount() {
    if (const BootOptionRecord* group = SelectedLegacyGroup())
        WriteVariableNumber(VariableIndex::kLegacyGroup, 0, sizeof(uint16_t), group->members.size());
}
