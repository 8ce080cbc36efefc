/*
 * Implements the values and option lists that widgets and their owners exchange. Option texts are
 * either all present or fetched through a callback and remembered, and OptionTexts hides which of
 * the two applies. WidgetValue holds one of several kinds of content and overwrites text before
 * letting go of it.
 */
#include "gui/widgets/widget_types.h"

#include <map>
#include <utility>

namespace {

template <typename Content>
void WipeText(Content& content) {
    if (auto* text = std::get_if<std::u16string>(&content)) {
        // Writes through volatile must be carried out; plain ones could be optimised away just
        // before the memory is freed.
        for (volatile char16_t& character : *text) character = 0;
    }
}

template <typename T, typename Content>
T ValueOrEmpty(const Content& content) {
    const T* value = std::get_if<T>(&content);
    return value ? *value : T{};
}

}  // namespace

struct UnreadEntries::Reading {
    size_t count;
    std::function<std::u16string(size_t)> read;
    // Map nodes stay put, so a reference returned by Read survives later reads.
    std::map<size_t, std::u16string> kept = {};
};

UnreadEntries::UnreadEntries() = default;

UnreadEntries::UnreadEntries(size_t count, std::function<std::u16string(size_t)> read)
    : reading_(std::make_unique<Reading>(count, std::move(read))) {}

// The copy takes along the texts read so far; from then on each side reads for itself.
UnreadEntries::UnreadEntries(const UnreadEntries& other)
    : reading_(other.reading_ ? std::make_unique<Reading>(*other.reading_) : nullptr) {}

UnreadEntries::UnreadEntries(UnreadEntries&& other) noexcept = default;

UnreadEntries& UnreadEntries::operator=(const UnreadEntries& other) {
    if (this != &other) reading_ = other.reading_ ? std::make_unique<Reading>(*other.reading_) : nullptr;
    return *this;
}

UnreadEntries& UnreadEntries::operator=(UnreadEntries&& other) noexcept = default;
UnreadEntries::~UnreadEntries() = default;

size_t UnreadEntries::Count() const { return reading_ ? reading_->count : 0; }

// Needs IsReading(). An entry whose text is empty still counts as read, so the callback is not run
// for it again.
const std::u16string& UnreadEntries::Read(size_t index) {
    const auto [entry, added] = reading_->kept.try_emplace(index);
    if (added) entry->second = reading_->read(index);
    return entry->second;
}

const std::u16string& UnreadEntries::Kept(size_t index) const {
    static const std::u16string kNothing;
    if (!reading_) return kNothing;
    const auto entry = reading_->kept.find(index);
    return entry == reading_->kept.end() ? kNothing : entry->second;
}

const std::u16string& OptionTexts::Entry(size_t index) {
    return unread.IsReading() ? unread.Read(index) : entries[index];
}

const std::u16string& OptionTexts::Shown(size_t index) const {
    return unread.IsReading() ? unread.Kept(index) : entries[index];
}

void OptionTexts::ReadAll() {
    if (!unread.IsReading()) return;
    entries.resize(unread.Count());
    for (size_t index = 0; index < entries.size(); ++index) entries[index] = unread.Read(index);
    // Comes last: from here on Entry and Shown use `entries`.
    unread = {};
}

WidgetValue& WidgetValue::operator=(const WidgetValue& other) {
    // Without this test a self-assignment would wipe its own source.
    if (this != &other) {
        WipeText(content_);
        content_ = other.content_;
    }
    return *this;
}

WidgetValue::~WidgetValue() { WipeText(content_); }

WidgetValue WidgetValue::OfText(std::u16string_view text) {
    WidgetValue value;
    // "ab", a terminator and "cd" give "ab"; with no terminator the whole text is taken.
    value.content_.emplace<std::u16string>(text.substr(0, text.find(u'\0')));
    return value;
}

WidgetValue WidgetValue::OfNumber(uint64_t number) {
    WidgetValue value;
    value.content_ = number;
    return value;
}

WidgetValue WidgetValue::OfTime(const EFI_TIME& time) {
    WidgetValue value;
    value.content_ = time;
    return value;
}

WidgetValue WidgetValue::OfOrder(ItemOrder order) {
    WidgetValue value;
    value.content_ = std::move(order);
    return value;
}

// The view points into this value, so it must not outlive it or a later assignment.
std::u16string_view WidgetValue::Text() const {
    const auto* text = std::get_if<std::u16string>(&content_);
    return text ? *text : std::u16string_view{};
}

uint64_t WidgetValue::Number() const { return ValueOrEmpty<uint64_t>(content_); }

EFI_TIME WidgetValue::Time() const { return ValueOrEmpty<EFI_TIME>(content_); }

ItemOrder WidgetValue::Order() const { return ValueOrEmpty<ItemOrder>(content_); }
