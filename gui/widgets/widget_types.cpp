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
