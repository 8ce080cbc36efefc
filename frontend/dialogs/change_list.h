// The settings that differ from what they were when setup was entered, and the log in which a save records them.
#pragma once

#include <string>
#include <vector>

#include "uefi/base/bytes.h"
#include "uefi/types.h"

struct ControlRecord;

using ChangeLines = std::vector<std::u16string>;

// An ordinary question with a stored value, which no condition hides.
bool IsShownSetting(const ControlRecord& control);
std::u16string CurrentValueText(const ControlRecord& control);
// The present date and time in brackets.
std::u16string TimeStampLine();

void RememberSessionStartValues();
void ForgetSessionStartValues();

std::u16string FormatChangeLine(const std::u16string& prompt, const std::u16string& oldText,
                                const std::u16string& newText);
// A value as it was when setup was entered; empty when it was not loaded then.
Bytes SessionStartValue(uint32_t index);

// A line "prompt [old]->[new]" for each changed setting of the forms.
ChangeLines BuildChangeList();

// Replaces the stored log by a time stamp and the lines. Without lines the old log stays.
EFI_STATUS WriteChangeLog(const ChangeLines& lines);
ChangeLines ReadChangeLog();
