// The options of one-of questions and ordered lists, and the rewriting of a copied control's IFR for list rows.
#pragma once

#include <span>

#include "engine/forms/records.h"

struct Option {
    uint16_t text = 0;
    uint64_t value = 0;
    bool preselected = false;
};

struct ControlOptions {
    EFI_HII_HANDLE hiiHandle = nullptr;  // The package that holds the texts.
    std::vector<Option> options;
};

// The options that no condition hides. A checkbox has the engine's "Disabled" and "Enabled".
ControlOptions GetOptionList(const ControlRecord& control);

// The width in bytes of the first option that is not hidden; 1 when there is none.
size_t GetOptionValueWidth(const ControlRecord& control);

// The bytes that a question occupies in its variable; for an ordered list, all its containers.
size_t GetValueSize(const ControlRecord& control);

// Each of these gives the control an IFR of its own before it changes it, so other copies are not affected.
void CloneControlIfr(ControlRecord& control);
void SetPromptToken(ControlRecord& control, uint16_t token);
void SetHelpToken(ControlRecord& control, uint16_t token);
void SetStorageOffset(ControlRecord& control, uint16_t offset);
// Changes the value that the control's special condition compares with.
void SetSpecialValue(ControlRecord& control, uint16_t value);
// Replaces everything in the question's scope by these options, which have 16-bit values.
void ReplaceOptions(ControlRecord& control, std::span<const Option> options);
