// The settings that differ from what they were when setup was entered, and the log in which a save records them.
#pragma once

#include <string>
#include <vector>

#include "uefi/types.h"

using ChangeLines = std::vector<std::u16string>;

void RememberSessionStartValues();
void ForgetSessionStartValues();

// A line "prompt [old]->[new]" for each changed setting of the board's own forms.
ChangeLines BuildChangeList();

// Replaces the stored log by a time stamp and the lines. Without lines the old log stays.
void WriteChangeLog(const ChangeLines& lines);
ChangeLines ReadChangeLog();
