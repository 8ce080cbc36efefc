// The input form: a window with several labelled text fields.
#include <algorithm>

#include "engine/hii_strings.h"
#include "engine/lowered_tpl.h"
#include "engine/text/controls/popup_edit.h"
#include "engine/text/dialogs.h"
#include "engine/text/drawing.h"
#include "engine/text/text_layout.h"

namespace {

constexpr int kFieldMargins = 12;
constexpr int kTitleMargins = 8;
constexpr int kLabelIndent = 6;
constexpr int kLabelGap = 2;
constexpr int kBrackets = 2;

// The caller's buffer may be full to its last character.
std::u16string_view InitialText(const InputFormField& field) {
    return {field.buffer, std::find(field.buffer, field.buffer + field.maximumLength, CHAR_NULL)};
}

class InputForm : public PopupControl {
public:
    InputForm(EFI_HII_HANDLE handle, uint16_t title, std::span<InputFormField> fields, InputValidator validator)
        : PopupControl(Layout::Framed), fields_(fields), validator_(validator) {
        title_ = HiiText(handle, title);
        int widestLabel = 0, widestValue = 0;
        for (const InputFormField& field : fields) {
            labels_.push_back(HiiText(handle, field.label));
            entries_.emplace_back(InitialText(field), field.maximumLength, field.isPassword != 0);
            widestLabel = std::max(widestLabel, TextWidthInCells(labels_.back()));
            widestValue = std::max<int>(widestValue, field.maximumLength);
        }
        int width = widestLabel + widestValue + kFieldMargins;
        valueOffset_ = widestLabel + kLabelIndent;
        if (TextWidthInCells(title_) > width) {
            width = TextWidthInCells(title_) + kTitleMargins;
            valueOffset_ = widestLabel + (width - widestValue - widestLabel - kBrackets) / 2;
        }
        SetDimensions(width, FieldCount() + kBorders);
    }

    EFI_STATUS Run() {
        if (bounds_.width > gScreenColumns - kBorders || bounds_.height > gScreenRows - kBorders)
            return EFI_UNSUPPORTED;
        SaveScreen();
        const TextCursor cursor;
        ActionSource source;
        for (bool changed = true; !result_;) {
            Draw();
            FlushTextScreen();
            if (changed) PlaceCursor(cursor);
            changed = source.NextAction() && HandleAction(source.action) == EFI_SUCCESS;
        }
        if (result_ == EFI_SUCCESS) StoreTexts();
        return *result_;
    }

    EFI_STATUS Draw() override {
        PopupControl::Draw();
        for (int field = 0; field < FieldCount(); ++field) DrawField(field);
        return EFI_SUCCESS;
    }

    EFI_STATUS HandleAction(Action& action) override {
        if (!action.Key()) return EFI_UNSUPPORTED;
        const int last = FieldCount() - 1;
        switch (const KeyActionCode code = action.Code()) {
            case KeyActionCode::Up: current_ = std::max(current_ - 1, 0); break;
            case KeyActionCode::Select:
                if (current_ == last) result_ = EFI_SUCCESS;
                [[fallthrough]];
            case KeyActionCode::Down:
            case KeyActionCode::Tab: current_ = std::min(current_ + 1, last); break;
            case KeyActionCode::Home: current_ = 0; break;
            case KeyActionCode::End: current_ = last; break;
            case KeyActionCode::Escape: result_ = EFI_ABORTED; break;
            default:
                if (code == KeyActionCode::Backspace || Accepts(action.Key()->character)) {
                    entries_[current_].HandleKey(*action.Key(), code);
                }
        }
        return EFI_SUCCESS;
    }

private:
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    int BracketColumn() const { return bounds_.column + valueOffset_; }
    int RowOf(int field) const { return bounds_.row + 1 + field; }

    bool Accepts(char16_t character) const {
        if (character == CHAR_NULL) return false;
        switch (fields_[current_].characterClass) {
            case InputClass::Digits: return IsDigit(character);
            case InputClass::Letters: return IsLetter(character);
            case InputClass::LettersAndDigits: return IsLetter(character) || IsDigit(character);
            case InputClass::Validated:
                return !validator_ ||
                       validator_(static_cast<uint16_t>(current_), character, entries_[current_].Text().CStr());
            default: return true;
        }
    }

    void DrawField(int field) const {
        const TextEntry& entry = entries_[field];
        const uint8_t attribute = field == current_ ? kHighlightAttribute : Attribute();
        const int row = RowOf(field);
        DrawTextAligned(bounds_.column, BracketColumn() - kLabelGap, row, TextAlignment::Right, labels_[field],
                        Attribute());
        DrawText(BracketColumn(), row, u'[' + std::u16string(entry.MaximumLength(), u' ') + u']', attribute);
        DrawText(BracketColumn() + 1, row, CutToCells(entry.ShownText(), entry.MaximumLength()), attribute);
    }

    void PlaceCursor(const TextCursor& cursor) const {
        const TextEntry& entry = entries_[current_];
        cursor.Place(BracketColumn() + 1 + TextWidthInCells(entry.ShownText()), RowOf(current_), Attribute(),
                     !entry.IsFull());
    }

    void StoreTexts() const {
        for (int field = 0; field < FieldCount(); ++field) {
            const SecretText& text = entries_[field].Text();
            std::copy_n(text.CStr(), text.Size() + 1, fields_[field].buffer);
        }
    }

    std::span<InputFormField> fields_;
    InputValidator validator_;
    std::vector<std::u16string> labels_;
    std::vector<TextEntry> entries_;
    int valueOffset_ = 0;
    int current_ = 0;
    std::optional<EFI_STATUS> result_;
};

}  // namespace

EFI_STATUS TextInputForm(EFI_HII_HANDLE handle, uint16_t title, InputFormField* fields, uint16_t fieldCount,
                         InputValidator validator) {
    if (!handle) return EFI_UNSUPPORTED;
    const auto isIncomplete = [](const InputFormField& field) { return !field.buffer || field.maximumLength == 0; };
    if (!fields || fieldCount == 0 || std::any_of(fields, fields + fieldCount, isIncomplete))
        return EFI_INVALID_PARAMETER;
    const LoweredTpl lowered;
    return InputForm{handle, title, {fields, fieldCount}, validator}.Run();
}
