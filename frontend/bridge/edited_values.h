// The values that the front end's own input widgets edit. The event handler stores them; their pages give them meaning.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "frontend/pages/page_node.h"
#include "uefi/base/text.h"
#include "uefi/types.h"

extern EFI_TIME gEditedTime;        // The date and time panel's fields.
extern ItemOrder gEditedBootOrder;  // Option numbers as the user dragged them; empty when nothing was dragged.
extern ItemOrder gPanelOrder;       // The front page's panels in the order shown.

inline constexpr uint16_t kPppoeTextLength = 256;
extern std::u16string gPppoeAccount;
extern SecretText gPppoePassword;

// Four octets each: address, subnet mask, gateway, DNS server.
extern std::array<uint8_t, 16> gAddressOctets;

// The number boxes: the fields of gEditedTime and the address octets. A value out of range is brought into it.
NumberRange NumberFieldRange(const WidgetBinding& field);
uint16_t ReadNumberField(const WidgetBinding& field);
void StoreNumberField(const WidgetBinding& field, uint16_t value);

// Makes gEditedBootOrder the cached BootOrder, rearranged as a list shows its options now.
void StoreDraggedBootOrder(ItemOrder listed);
