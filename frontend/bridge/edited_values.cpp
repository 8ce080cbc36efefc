#include "frontend/bridge/edited_values.h"

#include <algorithm>

#include "engine/values/variables.h"
#include "uefi/base/calendar.h"

EFI_TIME gEditedTime;
ItemOrder gEditedBootOrder;
ItemOrder gPanelOrder;
std::u16string gPppoeAccount;
SecretText gPppoePassword;
std::array<uint8_t, 16> gAddressOctets;

namespace {

constexpr uint16_t kFirstYearOffered = 1970;
constexpr uint16_t kLastYearOffered = 2999;
constexpr uint16_t kFirstYearStored = 1998;
constexpr uint16_t kLastYearStored = 2097;

constexpr size_t kOctetsPerAddress = 4;
constexpr size_t kFirstMaskOctet = 4;
constexpr uint8_t kHighestUnicastOctet = 223;

uint8_t DaysOfEditedMonth() { return static_cast<uint8_t>(DaysInMonth(gEditedTime.Year, gEditedTime.Month)); }

uint8_t HighestOctet(size_t index) {
    return index % kOctetsPerAddress == 0 && index != kFirstMaskOctet ? kHighestUnicastOctet : UINT8_MAX;
}

bool Contains(const ItemOrder& order, uint16_t id) { return std::ranges::find(order, id) != order.end(); }

}  // namespace

NumberRange NumberFieldRange(const WidgetBinding& field) {
    switch (field.code) {
        case ModelCode::Year: return {kFirstYearOffered, kLastYearOffered, 1};
        case ModelCode::Month: return {1, 12, 1};
        case ModelCode::Day: return {1, DaysOfEditedMonth(), 1};
        case ModelCode::Hour: return {0, 23, 1};
        case ModelCode::Minute:
        case ModelCode::Second: return {0, 59, 1};
        case ModelCode::AddressOctet: return {0, HighestOctet(field.payload.number), 1};
        default: return {0, 0, 1};
    }
}

uint16_t ReadNumberField(const WidgetBinding& field) {
    switch (field.code) {
        case ModelCode::Year: return gEditedTime.Year;
        case ModelCode::Month: return gEditedTime.Month;
        case ModelCode::Day: return gEditedTime.Day;
        case ModelCode::Hour: return gEditedTime.Hour;
        case ModelCode::Minute: return gEditedTime.Minute;
        case ModelCode::Second: return gEditedTime.Second;
        case ModelCode::AddressOctet: return gAddressOctets[field.payload.number];
        default: return 0;
    }
}

void StoreNumberField(const WidgetBinding& field, uint16_t value) {
    const NumberRange range = NumberFieldRange(field);
    const auto clamped = static_cast<uint8_t>(std::clamp<uint64_t>(value, range.minimum, range.maximum));
    const uint8_t wrapped = value > range.maximum ? 0 : clamped;
    switch (field.code) {
        case ModelCode::Year: gEditedTime.Year = std::clamp(value, kFirstYearStored, kLastYearStored); break;
        case ModelCode::Month: gEditedTime.Month = clamped; break;
        case ModelCode::Day: gEditedTime.Day = clamped; break;
        case ModelCode::Hour: gEditedTime.Hour = wrapped; break;
        case ModelCode::Minute: gEditedTime.Minute = wrapped; break;
        case ModelCode::Second: gEditedTime.Second = wrapped; break;
        case ModelCode::AddressOctet: gAddressOctets[field.payload.number] = clamped; return;
        default: return;
    }
    gEditedTime.Day = std::min(gEditedTime.Day, DaysOfEditedMonth());
}

// A list leaves out hidden options, and the cached order has no numbers for disabled ones, so only the places that hold
// a listed option are filled anew.
void StoreDraggedBootOrder(ItemOrder listed) {
    gEditedBootOrder = ElementsOf<uint16_t>(CopyCacheEntry(VariableIndex::kBootOrder));
    std::erase_if(listed, [](uint16_t number) { return !Contains(gEditedBootOrder, number); });
    size_t next = 0;
    for (uint16_t& number : gEditedBootOrder) {
        if (next < listed.size() && Contains(listed, number)) number = listed[next++];
    }
}
