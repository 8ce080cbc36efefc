// The base classes of everything that draws itself on the text screen and takes actions.
#pragma once

#include "engine/forms/records.h"
#include "engine/text/action_source.h"
#include "engine/text/screen.h"

/// What Draw returns for a control that it drew greyed out; not an error.
constexpr EFI_STATUS kDrawnGreyedOut = 3;
constexpr uint8_t kGreyedForeground = EFI_DARKGRAY;

struct CellRect {
    int column = 0;
    int row = 0;
    int width = 0;
    int height = 0;

    int EndColumn() const { return column + width; }
    int EndRow() const { return row + height; }
    bool Contains(const PointerRecord& pointer) const {
        const int64_t x = pointer.column, y = pointer.row;
        return x >= column && x < EndColumn() && y >= row && y < EndRow();
    }
};

class UiObject {
public:
    UiObject() = default;
    UiObject(const UiObject&) = delete;
    UiObject& operator=(const UiObject&) = delete;
    virtual ~UiObject() = default;

    virtual EFI_STATUS Draw() { return EFI_SUCCESS; }
    /// EFI_UNSUPPORTED passes the action on.
    virtual EFI_STATUS HandleAction(Action&) { return EFI_UNSUPPORTED; }
};

class ControlObject : public UiObject {
public:
    explicit ControlObject(ControlRecord record = {}) : record_(std::move(record)) {}

    /// False when the control does not take the focus.
    virtual bool SetFocus(bool) { return false; }
    /// The lines that the control needs in a frame.
    virtual int GetControlHeight(const CellRect&) { return 1; }

    void SetPosition(int column, int row);
    void SetDimensions(int width, int height);
    /// A colour of 0 leaves that one as it is.
    void SetAttributes(uint8_t foreground, uint8_t background);

    const ControlRecord& Record() const { return record_; }
    const CellRect& Bounds() const { return bounds_; }
    bool IsFocused() const { return focused_; }
    /// Whether it is being edited or has its pop-up open.
    bool IsActive() const { return active_; }
    virtual void AbandonEdit() { active_ = false; }

    /// Neither hidden nor greyed out.
    bool IsEnabled() const;
    /// Enabled or greyed out.
    bool IsVisible() const;

protected:
    uint8_t Attribute() const { return foreground_ | background_; }
    void MarkDirty() const { MarkRowsDirty(bounds_.row, bounds_.EndRow() - 1); }
    /// Takes a timer tick; true each time that the question's refresh interval has passed.
    bool CountDownToRefresh();

    ControlRecord record_;
    CellRect bounds_;
    uint8_t foreground_ = 0;
    uint8_t background_ = 0;
    bool focused_ = false;
    bool active_ = false;
    uint8_t refreshCountDown_ = record_.RefreshCount();
};

/// Shows the console's cursor at a cell for as long as the object lives.
class TextCursor {
public:
    TextCursor();
    TextCursor(const TextCursor&) = delete;
    TextCursor& operator=(const TextCursor&) = delete;
    ~TextCursor();

    /// After the flush, which hides the cursor.
    void Place(int column, int row, uint8_t attribute, bool visible = true) const;

private:
    bool wasVisible_;
};
