#include "gui/widgets/widget_types.h"

#include <utility>

namespace {

template <typename Content>
void WipeText(Content& content) {
    if (auto* text = std::get_if<std::u16string>(&content)) {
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
    std::vector<bool> unread;
    std::function<std::u16string(size_t)> read;
};

UnreadEntries::UnreadEntries() = default;

UnreadEntries::UnreadEntries(size_t count, std::function<std::u16string(size_t)> read)
    : reading_(std::make_unique<Reading>(std::vector<bool>(count, true), std::move(read))) {}

UnreadEntries::UnreadEntries(const UnreadEntries& other)
    : reading_(other.reading_ ? std::make_unique<Reading>(*other.reading_) : nullptr) {}

UnreadEntries::UnreadEntries(UnreadEntries&& other) noexcept = default;

UnreadEntries& UnreadEntries::operator=(const UnreadEntries& other) {
    if (this != &other) reading_ = other.reading_ ? std::make_unique<Reading>(*other.reading_) : nullptr;
    return *this;
}

UnreadEntries& UnreadEntries::operator=(UnreadEntries&& other) noexcept = default;
UnreadEntries::~UnreadEntries() = default;

std::optional<std::u16string> UnreadEntries::Take(size_t index) {
    if (!reading_ || index >= reading_->unread.size() || !reading_->unread[index]) return std::nullopt;
    reading_->unread[index] = false;
    return reading_->read(index);
}

const std::u16string& OptionTexts::Entry(size_t index) {
    if (auto text = unread.Take(index)) entries[index] = std::move(*text);
    return entries[index];
}

void OptionTexts::ReadAll() {
    for (size_t index = 0; index < entries.size(); ++index) Entry(index);
}

WidgetValue& WidgetValue::operator=(const WidgetValue& other) {
    if (this != &other) {
        WipeText(content_);
        content_ = other.content_;
    }
    return *this;
}

WidgetValue::~WidgetValue() { WipeText(content_); }

WidgetValue WidgetValue::OfText(std::u16string_view text) {
    WidgetValue value;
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

std::u16string_view WidgetValue::Text() const {
    const auto* text = std::get_if<std::u16string>(&content_);
    return text ? *text : std::u16string_view{};
}

uint64_t WidgetValue::Number() const { return ValueOrEmpty<uint64_t>(content_); }

EFI_TIME WidgetValue::Time() const { return ValueOrEmpty<EFI_TIME>(content_); }

ItemOrder WidgetValue::Order() const { return ValueOrEmpty<ItemOrder>(content_); }
