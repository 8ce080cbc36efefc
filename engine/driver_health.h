// The lines of the driver-health pages, what choosing one does, and the health check of a device that failed to boot.
#pragma once

#include <optional>
#include <string>

#include "engine/forms/records.h"
#include "uefi/base/device_path.h"

// The line of the n-th driver that reports its health: its name and overall state.
std::optional<std::u16string> BuildDriverHealthList(size_t driverNumber);

// Makes the n-th driver the current one, lists its controllers and stores their number in DrvHealthCtrlCnt.
EFI_STATUS SaveDriverHealthCount(size_t driverNumber);

// The line of one controller of the current driver.
std::optional<std::u16string> BuildControllerHealthList(size_t nodeNumber);

// Does what the controller's state asks for. A driver's configuration form becomes the destination of the link.
void ProcessDriverHealthItem(ControlRecord& link, size_t nodeNumber);

// EFI_SUCCESS when the device's controller is healthy or has just been repaired.
EFI_STATUS CheckBootDeviceHealth(const DevicePath& path);
