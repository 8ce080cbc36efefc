// A configuration interface for form sets whose varstores are plain UEFI variables.
#pragma once

#include "uefi/protocol/hii_config_access.h"

extern const EFI_HII_CONFIG_ACCESS_PROTOCOL gVariableConfigAccess;
