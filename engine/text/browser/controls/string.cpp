#include "engine/text/browser/controls/string.h"

#include <algorithm>

#include "engine/text/controls/popup_edit.h"
#include "engine/text/text_layout.h"
#include "engine/values/control_values.h"

int StringControl::GetControlHeight(const CellRect& frame) {
    return std::max(PageControl::GetControlHeight(frame), CountWrappedLines(ReadControlText(record_), ValueWidth()));
}

void StringControl::DrawContents() {
    std::u16string value = ReadControlText(record_);
    // The focus marks the value; without one it marks the prompt.
    const uint8_t promptAttribute =
        value.empty() ? PromptAttribute() : Tinted(colors_.promptForeground, colors_.background);
    DrawColumn(bounds_.column, PromptWidth(), Prompt(), promptAttribute);
    if (bounds_.height == 1) value = CutWithEllipsis(value, ValueWidth());
    DrawColumn(ValueColumn(), ValueWidth(), value, ValueAttribute());
}

std::u16string StringControl::PromptStringText() const {
    const std::u16string current = ReadControlText(record_);
    const auto entered = PopupEditControl{Prompt(), {current, GetMaximum(record_.ifr), false}}.Run();
    return entered ? std::u16string{entered->View()} : current;
}

EFI_STATUS StringControl::HandleAction(Action& action) {
    if (action.IsTick()) return RefreshOnTick();
    if (record_.IsReadOnly() || !IsSelectedBy(action)) return EFI_UNSUPPORTED;

    const std::u16string text = PromptStringText();
    if (text.size() < GetMinimum(record_.ifr) || text.size() > GetMaximum(record_.ifr)) {
        ShowRangeError();
        return EFI_ABORTED;
    }
    Bytes field(StorageWidth());
    StoreUcs2Field(field, text);
    return EFI_ERROR(Report(field)) ? EFI_ABORTED : EFI_SUCCESS;
}
