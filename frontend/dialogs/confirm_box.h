// The question that stands before every way of saving, discarding or leaving. It does not wait: its buttons act later.
#pragma once

#include "frontend/pages/page_node.h"

enum class ConfirmAction : uint32_t {
    LaunchShell = 0,
    SaveAndExit = 1,
    ExitWithoutSaving = 2,
    SaveValues = 3,
    LoadPrevious = 4,
    LoadDefaults = 5,
    SaveUserDefaults = 6,
    RestoreUserDefaults = 7,
    SaveAndReset = 9,
    ResetWithoutSaving = 10,
    WriteBootOrder = 15,
    LeaveAdvancedMode = 16,
    ClearPassword = 18,
    RetryPassword = 19,
    Information = 20,
    NothingToSelect = 21,
    Notice = 23,
    LeaveBbsMenu = 24,
    LineLimit = 30,
};

// Fills the box and shows it.
void OpenConfirmBox(Str title, Str text, ConfirmAction action);

// With the engine's ConfirmSaveAndExit, ConfirmExitWithoutSaving and ConfirmResetWithoutSaving in engine/front_end.h.
void ConfirmSaveValues();
void ConfirmLoadPrevious();
void ConfirmLoadDefaults();
void ConfirmSaveUserDefaults();
void ConfirmRestoreUserDefaults();
void ConfirmSaveAndReset();
void ConfirmLeaveAdvancedMode();
void ConfirmWriteBootOrder();
void ConfirmLeaveBbsMenu();
