// The settings that differ from what they were when setup was entered, and the log in which a save records them.
#pragma once

#include <string>
#include <vector>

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

// A line "prompt [old]->[new]" for each changed setting of the board's own forms.
ChangeLines BuildChangeList();

// Replaces the stored log by a time stamp and the lines. Without lines the old log stays.
void WriteChangeLog(const ChangeLines& lines);
ChangeLines ReadChangeLog();
