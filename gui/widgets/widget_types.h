// What passes between a widget and its owner: values, data records and events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "uefi/types.h"

// What a widget stands for. The front end defines it; widgets only hand it back.
struct WidgetBinding;

// The kind of value that a widget shows, which decides how it is turned into text and back.
enum class ItemClass : uint32_t {
    None = 0,
    Unsigned8 = 101,
    Unsigned16 = 102,
    Unsigned32 = 103,
    Unsigned64 = 104,
    Text = 105,
    OneOf = 106,
    CheckBox = 107,
    Date = 108,
    Time = 109,
    Signed8 = 110,
    Signed16 = 111,
    Signed32 = 112,
    Signed64 = 113,
    Password = 114,
    ReadOnlyText = 115,
    TimeWithoutSeconds = 116,
};

constexpr bool IsUnsignedNumber(ItemClass itemClass) {
    return itemClass >= ItemClass::Unsigned8 && itemClass <= ItemClass::Unsigned64;
}
constexpr bool IsSignedNumber(ItemClass itemClass) {
    return itemClass >= ItemClass::Signed8 && itemClass <= ItemClass::Signed64;
}
constexpr bool IsNumber(ItemClass itemClass) { return IsUnsignedNumber(itemClass) || IsSignedNumber(itemClass); }

// Which data record the owner builds for a widget.
enum class DataFormat : uint32_t {
    None = 0,
    NumberBox = 111,  // A field of the date and time panel or of a network address.
    Plain = 201,
    OptionList = 202,
    Signed8 = 204,
    Signed16 = 205,
    Signed32 = 206,
    Signed64 = 207,
    Unsigned8 = 208,
    Unsigned16 = 209,
    Unsigned32 = 210,
    Unsigned64 = 211,
    Progress = 212,
};

enum class VisualState : uint8_t { Normal, Greyed, Hidden };

// The values are the display bits of an IFR numeric question.
enum class DisplayForm : uint8_t { SignedDecimal = 0x00, UnsignedDecimal = 0x10, Hexadecimal = 0x20 };

// The length bounds of a text, in characters.
struct TextLimits {
    uint16_t minimum = 0;
    uint16_t maximum = 0;
};

// Where a list box draws one field of its rows, in design pixels from the start of the row's text.
struct ListColumn {
    int x;
    int width;
    bool alignRight = false;
};

// The entries of a list that are read one by one, when they are first shown, and how to read one. A closed combo box
// shows a single entry, reading a driver's text can cost more than the rest of a redraw, and many rows may offer the
// same long list. Every widget holds data, and it is copied in many places, so this is one pointer, its copies are
// made out of line, and it keeps only the entries read so far.
class UnreadEntries {
public:
    UnreadEntries();
    UnreadEntries(size_t count, std::function<std::u16string(size_t)> read);
    UnreadEntries(const UnreadEntries& other);
    UnreadEntries(UnreadEntries&& other) noexcept;
    UnreadEntries& operator=(const UnreadEntries& other);
    UnreadEntries& operator=(UnreadEntries&& other) noexcept;
    ~UnreadEntries();

    bool IsReading() const { return reading_ != nullptr; }
    size_t Count() const;
    // Read the first time that it is asked for, and kept.
    const std::u16string& Read(size_t index);
    // What was read of the entry; empty when it has not been read.
    const std::u16string& Kept(size_t index) const;

private:
    struct Reading;
    std::unique_ptr<Reading> reading_;
};

// The choices of a list box or a combo box: either all their texts, or the entries still to be read.
struct OptionTexts {
    std::vector<std::u16string> entries;
    std::optional<std::u16string> title = {};  // A combo box shows it in place of the chosen entry.
    // With columns, runs of two or more spaces part an entry's fields, and each field is drawn in its column.
    std::span<const ListColumn> columns = {};
    UnreadEntries unread = {};

    size_t Count() const { return unread.IsReading() ? unread.Count() : entries.size(); }
    // Reads it if it is still to be read.
    const std::u16string& Entry(size_t index);
    // An entry that was read; empty for one that has not been.
    const std::u16string& Shown(size_t index) const;
    // Afterwards every text is in `entries`.
    void ReadAll();
};

// The bounds are read at the width and with the sign of the widget's item class, so they need no sign extension.
struct NumberRange {
    uint64_t minimum = 0;
    uint64_t maximum = 0;
    uint64_t step = 0;
    DisplayForm form = DisplayForm::SignedDecimal;
};

using WidgetData = std::variant<std::monostate, TextLimits, OptionTexts, NumberRange>;

// The ids of a draggable list's items, first to last.
using ItemOrder = std::vector<uint16_t>;

// A text, a number (also an option index or a switch state), a date and time, an item order, or nothing.
// The text may be a password, so it is wiped when the value lets go of it.
class WidgetValue {
public:
    WidgetValue() = default;
    WidgetValue(const WidgetValue&) = default;
    WidgetValue& operator=(const WidgetValue& other);
    ~WidgetValue();

    // The text ends at its first terminator, if it has one.
    static WidgetValue OfText(std::u16string_view text);
    static WidgetValue OfNumber(uint64_t number);
    static WidgetValue OfTime(const EFI_TIME& time);
    static WidgetValue OfOrder(ItemOrder order);

    explicit operator bool() const { return !std::holds_alternative<std::monostate>(content_); }
    bool IsText() const { return std::holds_alternative<std::u16string>(content_); }
    bool operator==(const WidgetValue&) const = default;

    // Each gives an empty or zero result when the value is of another kind.
    std::u16string_view Text() const;
    uint64_t Number() const;
    EFI_TIME Time() const;
    ItemOrder Order() const;

private:
    std::variant<std::monostate, std::u16string, uint64_t, EFI_TIME, ItemOrder> content_;
};

// Page containers and password fields also report key actions, cast to this type. The overlap is relied on: the Escape
// action is Cancelled.
enum class WidgetEventCode : uint32_t {
    RowFocusChanged = 3,  // No value when the focus entered the row, kRowFocusLeft when it left.
    Committed = 9,
    Cancelled = 13,
    PopupOrTick = 23,  // kPopupOpened, kPopupClosed, or no value for a page's tick.
    FocusGained = 26,
    FocusLost = 27,
    PointerEntered = 28,
    PointerLeft = 29,
    FocusFollowed = 30,  // See WidgetEvent::focusedItem.
    Typed = 31,
    TextClicked = 32,
};

inline constexpr uint64_t kRowFocusLeft = 3;
inline constexpr uint64_t kPopupOpened = 3001;
inline constexpr uint64_t kPopupClosed = 3002;
// What a sink leaves in WidgetEvent::character to make a password field drop the key.
inline constexpr char16_t kDroppedCharacter = 0x2000;

struct WidgetEvent {
    WidgetEventCode code;
    WidgetValue value = {};                // A copy: it stays valid when the sink refills or destroys the sender.
    char16_t character = 0;                // In and out: the key that a password field is about to take.
    bool handled = false;                  // Out: the sink dealt with a key that a page container passed on.
    WidgetBinding* focusedItem = nullptr;  // With FocusFollowed: the item that has the focus now.
};

// The binding is null for a widget that has none.
using WidgetEventSink = std::function<void(WidgetBinding* binding, WidgetEvent& event)>;
