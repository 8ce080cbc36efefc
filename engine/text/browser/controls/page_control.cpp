#include "engine/text/browser/controls/page_control.h"

#include "engine/forms/callbacks.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/text/browser/application.h"
#include "engine/text/drawing.h"
#include "engine/text/message_record.h"
#include "engine/text/text_layout.h"
#include "engine/values/changes.h"
#include "engine/values/control_values.h"

PageControl::PageControl(const ControlRecord& record) : ControlObject(record), colors_(GetControlColors()) {
    if (record_.ifr) {
        record_.prompt = record_.ifr.U16(IfrField::kPrompt);
        record_.help = record_.ifr.U16(IfrField::kHelp);
    }
}

EFI_STATUS PageControl::Draw() {
    if (!IsVisible()) return EFI_UNSUPPORTED;
    greyed_ = !IsEnabled();
    DrawContents();
    MarkDirty();
    return greyed_ ? kDrawnGreyedOut : EFI_SUCCESS;
}

bool PageControl::SetFocus(bool focused) {
    if (focused && !IsEnabled()) return false;
    focused_ = focused;
    return true;
}

int PageControl::GetControlHeight(const CellRect&) { return CountWrappedLines(Prompt(), PromptWidth()); }

bool PageControl::IsSelectedBy(const Action& action) const {
    return action.Code() == KeyActionCode::Select && (action.Key() || bounds_.Contains(*action.Pointer()));
}

EFI_STATUS PageControl::RefreshOnTick() {
    const PageObject* page = CurrentBrowserPage();
    if (active_ || (page && page->HasOpenPopup()) || !CountDownToRefresh()) return EFI_UNSUPPORTED;
    return RefreshControlValue(record_);
}

std::u16string PageControl::Prompt() const { return GetHiiString(record_.hiiHandle, record_.prompt).value_or(u" "); }

uint8_t PageControl::Tinted(uint8_t foreground, uint8_t background) const {
    return (greyed_ ? kGreyedForeground : foreground) | background;
}

uint8_t PageControl::PromptAttribute() const {
    return focused_ ? Tinted(colors_.focusedForeground, colors_.focusedBackground)
                    : Tinted(colors_.promptForeground, colors_.background);
}

uint8_t PageControl::ValueAttribute() const {
    return focused_ ? Tinted(colors_.focusedValueForeground, colors_.focusedValueBackground)
                    : Tinted(colors_.valueForeground, colors_.valueBackground);
}

void PageControl::DrawColumn(int column, int width, std::u16string_view text, uint8_t attribute) const {
    if (bounds_.height > 1) {
        DrawMultilineText(column, bounds_.row, width, bounds_.height, text, attribute);
    } else {
        DrawText(column, bounds_.row, CutToCells(TakeLine(text), width), attribute);
    }
}

EFI_STATUS PageControl::Report(ByteView value) const {
    SnapshotControlValue(&record_);
    OnValueReported(record_, value);
    return NotifyDriver();
}

EFI_STATUS PageControl::NotifyDriver() const {
    return record_.IsInteractive() ? CallDriverCallback(record_, DriverAction::Change) : EFI_SUCCESS;
}

void OnValueReported(const ControlRecord& control, ByteView value) {
    const uint32_t index = control.variableIndex;
    if (index >= gVariableList.size()) return;
    WriteVariableField(index, GetStorageOffset(control), value);
    if (index == VariableIndex::kLanguage) StoreVariableField(index, GetStorageOffset(control), value);
    if (control.NeedsReset()) gResetRequired = true;
}

void ShowRangeError() { ShowMessageRecord({Str::Error, Str::InvalidInputRange}, MessageBoxType::Ok); }
