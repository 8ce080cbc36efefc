// Announcing the engine's events to other drivers.
#pragma once

#include "uefi/vendor/setup_signals.h"

// Drivers that registered a protocol notification for the GUID are called once.
void SignalEngineEvent(const EFI_GUID& guid);
