// Fetching the firmware package, and leaving the user a copy of it.
#pragma once

/// The name under which the last download is copied to the root folder of USB drives.
extern char16_t gDownloadFileName[128];
