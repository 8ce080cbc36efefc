// The board's overclock profiles: the Tool tab's row that opens the profile dialog, and the format of the files.
#pragma once

#include "uefi/vendor/setup_service.h"

namespace board {

void InstallProfiles();

// Works on the values under edit. A profile that fails any check changes none of them.
EFI_STATUS SerializeProfile(ProfileMode mode, uint64_t* size, void** buffer);

}  // namespace board
