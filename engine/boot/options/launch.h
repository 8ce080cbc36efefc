// Starts boot options, files and built-in applications. Each call returns when the launch fails or the image exits.
#pragma once

#include "engine/boot/options/boot_now.h"
#include "engine/boot/options/disks.h"
#include "uefi/base/variable.h"

constexpr EFI_GUID kShellApplicationFile = "C57AD6B7-0515-40A8-9D21-551652854E37"_guid;
// The number of the option being booted; it exists only during a launch.
constexpr VariableId kBootCurrentVariable{u"BootCurrent"};

enum class ReportFailure : bool { No, Yes };

EFI_STATUS LaunchBootOption(const DevicePath& path, ByteView optionalData, ReportFailure report);

// `remainingOrder` is BootOrder from this option on; a legacy BIOS goes on through those groups by itself.
EFI_STATUS BootOptionByNumber(uint16_t number, std::span<const uint16_t> remainingOrder = {});

EFI_STATUS BootBootNowEntry(size_t entry, EntryOrder order = EntryOrder::BootOrder);

// Try each firmware volume, or each file system, until the application starts.
EFI_STATUS BootFvFile(const EFI_GUID& file);
EFI_STATUS BootFilePath(std::u16string_view path);

// The last image loaded for a boot, for the hooks that run around its start.
extern EFI_HANDLE gStartedImageHandle;
