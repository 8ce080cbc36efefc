#include "engine/text/browser/controls/selection.h"

#include <algorithm>

#include "engine/boot/options/boot_options.h"
#include "engine/hii_strings.h"
#include "engine/text/text_layout.h"
#include "engine/values/control_values.h"
#include "uefi/base/format.h"

using namespace VariableIndex;

namespace {

constexpr int kColumnsBesidePopup = 5;

bool IsOptionOrder(uint32_t variable) { return variable == kBootOrder || variable == kDriverOrder; }

// Disabled entries stay where they are, at the end.
std::optional<uint16_t> AdjacentOrderEntry(const ControlRecord& control, bool up) {
    const auto order = ElementsOf<uint16_t>(CopyCacheEntry(control.variableIndex));
    const size_t position = GetStorageOffset(control) / sizeof(uint16_t);
    if (position >= order.size()) return std::nullopt;
    const uint16_t disabled = control.variableIndex == kBootOrder ? gFreeBootOptionNumber : gFreeDriverOptionNumber;
    if (order[position] == disabled) return disabled;
    if (up) return order[position > 0 ? position - 1 : 0];
    return order[position + (position + 1 < order.size() && order[position + 1] != disabled)];
}

}  // namespace

void PopupSelectControl::LoadOptions() {
    list_ = GetOptionList(record_);
    SelectCurrentOption();
}

bool PopupSelectControl::SelectValue(std::optional<uint64_t> value) {
    for (int option = 0; option < OptionCount(); ++option) {
        if (list_.options[option].value != value) continue;
        current_ = option;
        return true;
    }
    return false;
}

Bytes PopupSelectControl::AsField(uint64_t value) const {
    Bytes field(StorageWidth());
    StoreLittleEndian(field, value);
    return field;
}

// A value that is none of the options is replaced by the default, or failing that by the smallest option.
void PopupSelectControl::SelectCurrentOption() {
    current_ = 0;
    const auto value = ReadControlNumber(record_);
    if (!value || list_.options.empty() || SelectValue(value) || IsOptionOrder(record_.variableIndex)) return;

    if (Bytes standard(StorageWidth()); !record_.standardDefault.empty()) {
        const bool found =
            !EFI_ERROR(ReadVariableField(record_.variableIndex, GetStorageOffset(record_), standard, true)) &&
            SelectValue(LoadLittleEndian(standard));
        if (found && !EFI_ERROR(WriteControlValue(record_, standard))) return;
    }
    const uint64_t smallest = std::ranges::min(list_.options, {}, &Option::value).value;
    SelectValue(smallest);
    WriteControlNumber(record_, smallest);
}

std::u16string PopupSelectControl::BracketedText(int option) const {
    return option < OptionCount() ? Format(u"[%s]", HiiText(list_.hiiHandle, list_.options[option].text)) : u"";
}

int PopupSelectControl::GetControlHeight(const CellRect& frame) {
    LoadOptions();
    return std::max(PageControl::GetControlHeight(frame), CountWrappedLines(BracketedText(current_), ValueWidth()));
}

EFI_STATUS PopupSelectControl::Draw() { return popup_ ? popup_->Draw() : PageControl::Draw(); }

void PopupSelectControl::DrawContents() {
    LoadOptions();
    DrawPrompt();
    const std::u16string text = BracketedText(current_);
    DrawColumn(ValueColumn(), ValueWidth(), bounds_.height > 1 ? text : CutWithEllipsis(text, ValueWidth()),
               ValueAttribute());
}

void PopupSelectControl::OpenPopup(int leastWidth) {
    std::vector<uint16_t> labels;
    labels.reserve(list_.options.size());
    for (const Option& option : list_.options) labels.push_back(option.text);
    popup_ = std::make_unique<PopupMenuControl>(PopupMenuControl::Mode::Options);
    popup_->SetOptions(Prompt(), list_.hiiHandle, labels);
    const int width = std::max(popup_->Bounds().width, leastWidth);
    popup_->SetDimensions(std::min(width, gScreenColumns - kColumnsBesidePopup), popup_->Bounds().height);
    if (current_ >= OptionCount()) current_ = 0;
    popup_->Select(current_);
    popup_->Draw();
    active_ = true;
}

void PopupSelectControl::ClosePopup() {
    popup_.reset();
    active_ = false;
}

void PopupSelectControl::ReportSelection(int option) {
    current_ = option;
    Report(AsField(list_.options[option].value));
}

// The engine moves the other entries to match the value that this position is given.
void PopupSelectControl::MovePriorityEntry(bool up) const {
    const bool legacy = record_.variableIndex == kLegacyDevOrder;
    const auto entry = legacy ? GetAdjacentLegacyOrderEntry(record_, up) : AdjacentOrderEntry(record_, up);
    if (entry) OnValueReported(record_, AsField(*entry));
}

EFI_STATUS PopupSelectControl::HandleInput(Action& action) {
    if (popup_) {
        const EFI_STATUS status = popup_->HandleAction(action);
        if (const auto report = popup_->TakeReport()) {
            ClosePopup();
            if (report->chosen && report->chosen != current_) ReportSelection(*report->chosen);
        }
        return status;
    }
    const KeyActionCode code = action.KeyCode();
    const bool up = code == KeyActionCode::Plus;
    if (IsSelectedBy(action)) {
        OpenPopup();
    } else if (!up && code != KeyActionCode::Minus) {
        return EFI_UNSUPPORTED;
    } else if (IsOptionOrder(record_.variableIndex) || record_.variableIndex == kLegacyDevOrder) {
        MovePriorityEntry(up);
    } else if (OptionCount() > 0) {
        ReportSelection((current_ + (up ? 1 : OptionCount() - 1)) % OptionCount());
    }
    return EFI_SUCCESS;
}

EFI_STATUS PopupSelectControl::HandleAction(Action& action) {
    if (action.IsTick()) return RefreshOnTick();
    if (record_.IsReadOnly() || !focused_) return EFI_UNSUPPORTED;
    if (!popup_) LoadOptions();
    return HandleInput(action);
}
