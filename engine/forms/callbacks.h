// Telling drivers what happens to their interactive questions.
#pragma once

#include "engine/forms/records.h"

enum class DriverAction : uint16_t {
    Change = 1,  // CHANGING and, when the driver accepts the value, CHANGED.
    Retrieve = 2,
    FormOpen = 3,
    FormClose = 4,
    Submitted = 5,
    DefaultStandard = 0x1000,
    DefaultManufacturing = 0x1001,
};

// An edit of an interactive question goes: SnapshotControlValue, WriteVariableField, CallDriverCallback. During the
// call the variable holds the old value again while the driver is shown the new one, so a refusal leaves the old one.
// nullptr forgets the snapshot.
void SnapshotControlValue(const ControlRecord* control);
// The typed text of a password, which the driver is shown in place of the stored form.
void SnapshotControlBuffer(const ControlRecord* control, ByteView value = {});

EFI_STATUS CallDriverCallback(const ControlRecord& control, DriverAction action);
// Sends CHANGING for any question id of the control's form set, with the control's prompt as the value.
EFI_STATUS CallDriverCallbackById(const ControlRecord& control, uint16_t questionId);
void CallAllDriverCallbacks(DriverAction action);
// Tells the driver of a form set that its values have been handed to it, for it to act on them.
void TellFormSetSubmitted(EFI_HII_HANDLE handle);

// Sends CHANGED with the address of a special-variable record as the value.
EFI_STATUS NotifyDriverChanged(EFI_HII_HANDLE handle, uint16_t questionId, const void* value);

// Routes the configuration string of an ACTION question.
EFI_STATUS RouteActionConfig(const ControlRecord& control);
