#include "engine/values/control_values.h"

#include <algorithm>

#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/boot_order.h"
#include "engine/boot/options/legacy_order.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/expression/expression.h"
#include "engine/forms/options.h"
#include "uefi/base/text.h"

namespace {

using IfrDate = decltype(EFI_IFR_TYPE_VALUE::date);
using IfrTime = decltype(EFI_IFR_TYPE_VALUE::time);

constexpr uint8_t kLastMonth = 12;
constexpr uint8_t kLastDay = 31;
constexpr uint8_t kLastHour = 23;
constexpr uint8_t kLastMinute = 59;
constexpr uint8_t kLastSecond = 59;

// The key that also makes a computed default the standard one.
constexpr uint16_t kStandardDefaultsKey = 1;

// Questions outside the engine's own variables whose password is stored encoded, or is not. A board adds its own.
struct PasswordEncoding {
    EFI_GUID formSet;
    uint16_t questionId;
    bool encoded;
};
constexpr std::array<PasswordEncoding, 0> kPasswordEncodings = {};

uint8_t ClockStorageOf(const ControlRecord& control) {
    return control.ifr.U8(control.ifr.Is(IfrOpcode::Ref) ? IfrField::kQuestionFlags : IfrField::kKindFlags) &
           QF_STORAGE;
}

uint8_t FirstInRange(uint8_t given, uint8_t stored, uint8_t last, uint8_t fallback) {
    if (given <= last) return given;
    return stored <= last ? stored : fallback;
}

// The selected legacy group in the current LegacyDevOrder, and the position in it that a byte offset names.
struct LegacyPosition {
    Bytes order;
    LegacyGroupEntry group;
    size_t position;
};

std::optional<LegacyPosition> FindLegacyPosition(size_t offset) {
    const BootOptionRecord* option = SelectedLegacyGroup();
    Bytes order = CopyCacheEntry(VariableIndex::kLegacyDevOrder);
    auto group = option ? ReadLegacyGroup(order, option->groupOffset) : std::nullopt;
    if (!group || offset < group->offset + LegacyGroupEntry::kWordsOffset) return std::nullopt;
    const size_t position = (offset - group->offset - LegacyGroupEntry::kWordsOffset) / sizeof(uint16_t);
    if (position >= group->words.size()) return std::nullopt;
    return LegacyPosition{std::move(order), std::move(*group), position};
}

}  // namespace

std::optional<uint64_t> ReadControlNumber(const ControlRecord& control) {
    return ReadVariableNumber(control.variableIndex, GetStorageOffset(control), GetStorageWidth(control.ifr));
}

EFI_STATUS WriteControlNumber(const ControlRecord& control, uint64_t value) {
    return WriteControlValue(control, BytesOf(value));
}

std::optional<Bytes> ReadControlValue(const ControlRecord& control) {
    Bytes value(GetValueSize(control));
    if (EFI_ERROR(ReadVariableField(control.variableIndex, GetStorageOffset(control), value))) return std::nullopt;
    return value;
}

EFI_STATUS WriteControlValue(const ControlRecord& control, ByteView value) {
    SecretBytes field(GetValueSize(control));
    CopyBytes(field.View(), value);
    return WriteVariableField(control.variableIndex, GetStorageOffset(control), field.View());
}

std::u16string ReadControlText(const ControlRecord& control) {
    return Ucs2Field(ReadControlValue(control).value_or(Bytes{}));
}

EFI_STATUS WriteControlText(const ControlRecord& control, std::u16string_view text) {
    return WriteControlValue(control, BytesOfElements(text));
}

EFI_STATUS ReadDateTime(const ControlRecord& control, EFI_TIME& time) {
    const uint8_t storage = ClockStorageOf(control);
    if (storage == QF_STORAGE_TIME) return gRT->GetTime(&time, nullptr);
    if (bool enabled = false, pending = false; storage == QF_STORAGE_WAKEUP) {
        return gRT->GetWakeupTime(&enabled, &pending, &time);
    }
    if (storage != QF_STORAGE_NORMAL || !control.ifr.Is(IfrOpcode::Date, IfrOpcode::Time)) return EFI_UNSUPPORTED;

    const auto value = ReadControlValue(control);
    if (!value) return EFI_INVALID_PARAMETER;
    ByteReader in{*value};
    if (control.ifr.Is(IfrOpcode::Date)) {
        time.Year = in.U16();
        time.Month = in.U8();
        time.Day = in.U8();
    } else {
        time.Hour = in.U8();
        time.Minute = in.U8();
        time.Second = in.U8();
    }
    return EFI_SUCCESS;
}

EFI_STATUS WriteDateTime(const ControlRecord& control, const EFI_TIME& time) {
    const uint8_t storage = ClockStorageOf(control);
    if (storage == QF_STORAGE_TIME) return gRT->SetTime(&time);
    if (storage == QF_STORAGE_WAKEUP) return gRT->SetWakeupTime(true, &time);

    EFI_TIME stored{.Year = 0, .Month = 1, .Day = 1};
    if (ReadDateTime(control, stored) == EFI_UNSUPPORTED) return EFI_UNSUPPORTED;
    if (control.ifr.Is(IfrOpcode::Date)) {
        return WriteControlValue(control,
                                 BytesOf(IfrDate{time.Year, FirstInRange(time.Month, stored.Month, kLastMonth, 1),
                                                 FirstInRange(time.Day, stored.Day, kLastDay, 1)}));
    }
    return WriteControlValue(control, BytesOf(IfrTime{FirstInRange(time.Hour, stored.Hour, kLastHour, 0),
                                                      FirstInRange(time.Minute, stored.Minute, kLastMinute, 0),
                                                      FirstInRange(time.Second, stored.Second, kLastSecond, 0)}));
}

EFI_STATUS RefreshControlValue(const ControlRecord& control) {
    const size_t size = GetValueSize(control);
    if (size == 0) return EFI_UNSUPPORTED;
    if (control.ifr.Is(IfrOpcode::Date, IfrOpcode::Time) && ClockStorageOf(control) != QF_STORAGE_NORMAL)
        return EFI_SUCCESS;

    const uint32_t index = control.variableIndex;
    const size_t offset = GetStorageOffset(control);
    Bytes variable = ReadSetupVariable(index);
    const bool isScratch = index < gVariableList.size() && (gVariableList[index].flags & VariableFlag::kScratch);
    if (variable.empty() && (IsPlainVariable(index) || isScratch)) variable.resize(offset + size);
    const auto stored = Slice(ByteView{variable}, offset, size);
    if (!stored) return EFI_SUCCESS;

    Bytes current(size);
    ReadCacheBytes(gVariableCache, index, offset, current);
    if (!SameBytes(current, *stored)) return WriteCacheBytes(gVariableCache, index, offset, *stored);
    return control.IsInteractive() ? CallDriverCallback(control, DriverAction::Retrieve) : EFI_SUCCESS;
}

bool IsEncodedPassword(const ControlRecord& control) {
    const PageRecord* page = GetPageRecord(control.page);
    const FormSetRecord* formSet = page ? GetFormSet(*page) : nullptr;
    for (const PasswordEncoding& row : kPasswordEncodings) {
        if (formSet && row.formSet == formSet->guid && row.questionId == control.questionId) return row.encoded;
    }
    return control.variableIndex == VariableIndex::kEngineVariable ||
           control.variableIndex == VariableIndex::kDriveSecurity;
}

ValueCache LoadRoutedDefaults(bool manufacturing) {
    ValueCache cache = BuildCacheTemplate();
    for (const PageRecord& page : gPageList) {
        if (!page.IsLive()) continue;
        for (const ControlRecord* control : page.controls) {
            if (IsPlainVariable(control->variableIndex)) continue;
            WriteCacheBytes(cache, control->variableIndex, GetStorageOffset(*control),
                            manufacturing ? control->manufacturingDefault : control->standardDefault);
        }
    }
    return cache;
}

EFI_STATUS ApplyOptionByKey(const ControlRecord& button, uint16_t key) {
    const PageRecord* page = GetPageRecord(button.page);
    if (!page || !page->IsLive()) return EFI_UNSUPPORTED;
    EFI_STATUS status = EFI_SUCCESS;
    for (const ControlRecord* control : page->controls) {
        if (GetValueSize(*control) == 0) continue;
        if (!(control->flags & ControlFlag::kComputedDefault)) {
            for (const DefaultEntry& entry : control->defaultEntries) {
                if (static_cast<uint8_t>(entry.id) == key) status = WriteControlValue(*control, entry.value);
            }
        } else if (const Bytes value = EvaluateDefaultExpression(*control); !value.empty()) {
            status = WriteControlValue(*control, value);
            if (key == kStandardDefaultsKey) {
                WriteCacheBytes(gStdDefaultsCache, control->variableIndex, GetStorageOffset(*control), value);
            }
        }
    }
    return status;
}

std::optional<uint16_t> GetAdjacentLegacyOrderEntry(const ControlRecord& control, bool up) {
    const auto found = FindLegacyPosition(GetStorageOffset(control));
    if (!found) return std::nullopt;
    const std::vector<uint16_t>& words = found->group.words;
    const size_t at = found->position;
    if (words[at] == gFreeBootOptionNumber) return words[at];
    if (up) return words[at ? at - 1 : at];
    return at + 1 < words.size() && words[at + 1] != gFreeBootOptionNumber ? words[at + 1] : words[at];
}

std::optional<Bytes> EditLegacyGroupOrder(uint16_t entry, size_t offset) {
    auto found = FindLegacyPosition(offset);
    if (!found) return std::nullopt;
    MoveLegacyGroupEntry(found->group.words, found->position, entry);
    found->group.StoreWordsIn(found->order);
    return std::move(found->order);
}
