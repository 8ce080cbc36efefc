#include "frontend/dialogs/change_list.h"

#include <algorithm>

#include "engine/forms/conditions.h"
#include "engine/forms/options.h"
#include "engine/hii_strings.h"
#include "engine/text/text_layout.h"
#include "engine/values/variables.h"
#include "frontend/bridge/display_texts.h"
#include "uefi/base/format.h"
#include "uefi/base/text.h"
#include "uefi/base/variable.h"
#include "uefi/vendor/setup_variable.h"

namespace {

constexpr VariableId kChangeLog{u"BiosEventLog", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};

constexpr size_t kLongestLine = 99;
constexpr size_t kMostLines = 255;

constexpr EFI_GUID kReviewedFormSets[] = {kSetupFormSetGuid, "B04535E3-3004-4946-9EB7-149428983053"_guid};
constexpr uint16_t kReviewedDriverForm = 0x7000;
constexpr uint16_t kUnreviewedForms[] = {0,      0x2715, 0x2726, 0x2727, 0x2728, 0x2729,
                                         0x2737, 0x275A, 0x275B, 0x280B, 0x281B};
constexpr ControlType kReviewedTypes[] = {ControlType::OneOf, ControlType::Checkbox, ControlType::CheckboxVariant,
                                          ControlType::Numeric, ControlType::String};

ValueCache gSessionStartValues;

bool IsAmong(const auto& value, const auto& values) { return std::ranges::find(values, value) != std::end(values); }

// The board's own form sets have pages of lists and tools, whose values are no settings; another driver's form set is
// reviewed whole, since a save hands it every change.
bool IsReviewed(const PageRecord& page) {
    const FormSetRecord* formSet = page.IsLive() && page.formId != 0 ? GetFormSet(page) : nullptr;
    if (!formSet) return false;
    if (!IsAmong(formSet->guid, kReviewedFormSets)) return true;
    if (IsAmong(page.formId, kUnreviewedForms)) return false;
    return !(page.flags & PageFlag::kDriverPage) || page.formId == kReviewedDriverForm;
}

bool IsShown(const ControlRecord& control) {
    const ConditionState state = EvaluateControlCondition(control);
    return (state == ConditionState::Shown || state == ConditionState::GreyedOut) && !FindSpecialCondition(control);
}

// The boot and driver orders have a line of their own, by the options' names.
bool IsReviewedOrder(const ControlRecord& control) {
    using namespace VariableIndex;
    return control.type == ControlType::OrderedList &&
           !IsAmong(control.variableIndex, std::array{kBootOrder, kLegacyDevOrder, kDriverOrder}) && IsShown(control);
}

bool IsReviewed(const ControlRecord& control) {
    // A variable that a driver has added since has no old value; a question without storage is never saved.
    const uint32_t index = control.variableIndex;
    return index < gSessionStartValues.size() && !(gVariableList[index].flags & VariableFlag::kScratch) &&
           (IsShownSetting(control) || IsReviewedOrder(control));
}

Bytes ValueIn(ValueCache& cache, const ControlRecord& control) {
    Bytes value(GetValueSize(control));
    ReadCacheBytes(cache, control.variableIndex, GetStorageOffset(control), value);
    return value;
}

std::u16string FormatNumber(const ControlRecord& numeric, ByteView value) {
    const uint64_t number = LoadLittleEndian(value);
    const size_t unusedBits = 8 * (sizeof number - std::clamp<size_t>(value.size(), 1, sizeof number));
    switch (DisplayFormOf(numeric)) {
        case DisplayForm::Hexadecimal: return ToLower(Format(u"%x", number));
        case DisplayForm::SignedDecimal: return Format(u"%d", static_cast<int64_t>(number << unusedBits) >> unusedBits);
        default: return Format(u"%u", number);
    }
}

// A value that is no option counts as the first one.
std::u16string OptionText(const ControlRecord& control, ByteView value) {
    const ControlOptions offered = GetOptionList(control);
    if (offered.options.empty()) return {};
    const auto match = std::ranges::find(offered.options, LoadLittleEndian(value), &Option::value);
    return ::OptionText(offered, match == offered.options.end() ? 0 : match - offered.options.begin());
}

std::u16string EntriesText(const ControlRecord& list, ByteView value) {
    const ControlOptions entries = OrderedEntries(list, value);
    std::u16string text;
    for (size_t index = 0; index < entries.options.size(); ++index)
        text += (index ? u", " : u"") + ::OptionText(entries, index);
    return text;
}

std::u16string ValueText(const ControlRecord& control, ByteView value) {
    if (control.type == ControlType::Numeric) return FormatNumber(control, value);
    if (control.type == ControlType::OrderedList) return StripColorEscapes(EntriesText(control, value));
    return StripColorEscapes(control.type == ControlType::String ? Ucs2Field(value) : OptionText(control, value));
}

std::u16string WithoutOuterSpaces(std::u16string text) {
    text.erase(text.find_last_not_of(u' ') + 1);
    return text.erase(0, text.find_first_not_of(u' '));
}

std::optional<std::u16string> ChangeLine(const ControlRecord& control) {
    const Bytes oldValue = ValueIn(gSessionStartValues, control);
    const Bytes newValue = ValueIn(gVariableCache, control);
    if (oldValue == newValue) return std::nullopt;
    const std::u16string oldText = ValueText(control, oldValue);
    const std::u16string newText = ValueText(control, newValue);
    if (oldText == newText) return std::nullopt;
    return FormatChangeLine(HiiText(control.hiiHandle, GetPromptToken(control.ifr)), oldText, newText);
}

}  // namespace

bool IsShownSetting(const ControlRecord& control) { return IsAmong(control.type, kReviewedTypes) && IsShown(control); }

std::u16string FormatChangeLine(const std::u16string& prompt, const std::u16string& oldText,
                                const std::u16string& newText) {
    return Format(u"%s [%s]->[%s]", WithoutOuterSpaces(prompt), oldText, newText).substr(0, kLongestLine);
}

Bytes SessionStartValue(uint32_t index) {
    return index < gSessionStartValues.size() ? gSessionStartValues[index] : Bytes{};
}

std::u16string CurrentValueText(const ControlRecord& control) {
    return ValueText(control, ValueIn(gVariableCache, control));
}

std::u16string TimeStampLine() {
    EFI_TIME now = {};
    gRT->GetTime(&now, nullptr);
    return Format(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second);
}

void RememberSessionStartValues() { gSessionStartValues = gVariableCache; }

void ForgetSessionStartValues() { gSessionStartValues = {}; }

void ForgetSessionStartValue(uint32_t index) {
    if (index < gSessionStartValues.size()) gSessionStartValues[index] = Bytes{};
}

ChangeLines BuildChangeList() {
    ChangeLines lines;
    for (const PageRecord& page : gPageList) {
        if (!IsReviewed(page)) continue;
        for (const ControlRecord* control : page.controls) {
            const auto line = IsReviewed(*control) ? ChangeLine(*control) : std::nullopt;
            if (line && lines.size() < kMostLines && !IsAmong(*line, lines)) lines.push_back(*line);
        }
    }
    return lines;
}

EFI_STATUS WriteChangeLog(const ChangeLines& lines) {
    if (lines.empty()) return EFI_SUCCESS;
    ByteWriter log;
    log.Ucs2(TimeStampLine());
    for (const std::u16string& line : lines) log.Ucs2(line);
    return WriteVariable(kChangeLog, kStoredVariable, log.View());
}

// An operating system can write the log, so the last line may lack its terminator.
ChangeLines ReadChangeLog() {
    const Bytes log = ReadVariable(kChangeLog).value_or(Bytes{});
    ChangeLines lines;
    for (size_t at = 0; at + sizeof(char16_t) <= log.size() && lines.size() < kMostLines;) {
        const std::u16string line = Ucs2Field(ByteView{log}.subspan(at));
        at += (line.size() + 1) * sizeof(char16_t);
        lines.push_back(line.substr(0, kLongestLine));
    }
    return lines;
}
