// The platform's hook functions for the engine's entry and for POST.
#pragma once

#include "uefi/types.h"

void OnEngineDriverEntry();

// Turns the operating system's request for the firmware user interface into a boot-flow request.
void ApplyOsIndications();

void InstallBootStateProtocol();
void UninstallBootStateProtocol();
void HandlePendingResetRequest();
void SignalConsoleReadyGroup();

// Tells whether a prompt was drawn.
bool CheckBootPasswordHook();

void NotifyKeyCheckProtocol();
