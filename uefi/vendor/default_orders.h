// The variables in which the boot manager leaves the orders that loading the defaults goes back to.
#pragma once

#include "uefi/base/variable.h"

constexpr VariableId kDefaultBootOrderVariable{u"DefaultBootOrder", "45CF35F6-0D6E-4D04-856A-0370A5B16F53"_guid};
constexpr VariableId kDefaultDriverOrderVariable{u"DefaultDriverOrder", "DE788BED-B6E2-4290-BDC8-2ABB65D62178"_guid};
constexpr VariableId kDefaultLegacyDevOrderVariable{u"DefaultLegacyDevOrder",
                                                    "3C4EAD08-45AE-4315-8D15-A60EAA8CAF69"_guid};
