// The queue of the HII database's notices about forms packages.
#pragma once

#include <vector>

#include "uefi/types.h"

// All that happened to one package list since the queue was last taken.
struct PackageNotice {
    EFI_HII_HANDLE handle;
    bool isNewList;
};

EFI_STATUS StartPackageNotices();
// Also empties the queue.
void StopPackageNotices();

// Oldest first, and each handle once.
std::vector<PackageNotice> TakePackageNotices();
