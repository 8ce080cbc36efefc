// The options of one-of questions and ordered lists, and the rewriting of a copied control's IFR for list rows.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/forms/records.h"

struct Option {
    uint16_t text = 0;
    uint64_t value = 0;
    bool preselected = false;
};

struct ControlOptions {
    EFI_HII_HANDLE hiiHandle = nullptr;  // The package that holds the texts.
    std::vector<Option> options;
    // When not empty, the options' own texts, one for each: a list of thousands of boot options keeps its names here,
    // since each string added to a package makes the firmware copy the whole package.
    std::vector<std::u16string> texts = {};
};

// The text of an option of the list.
std::u16string OptionText(const ControlOptions& list, size_t index);

// A list of options that is made once and then read by many: all rows of a list, or the redraws of one question.
struct SharedOptions {
    explicit SharedOptions(ControlOptions offered, bool indexed = false);

    // The first option of that value. A long list shared by many rows finds it at once.
    std::optional<size_t> Find(uint64_t value) const;

    ControlOptions offered;

private:
    std::unordered_map<uint64_t, size_t> byValue_;  // Empty unless indexed.
};

// The options that no condition hides. A checkbox has the engine's "Disabled" and "Enabled".
ControlOptions GetOptionList(const ControlRecord& control);
// The same, without a copy when the control shares its list.
std::shared_ptr<const SharedOptions> GetSharedOptionList(const ControlRecord& control);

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
// Empties the question's scope, and gives it the list instead, which other rows share.
void ShareOptions(ControlRecord& control, std::shared_ptr<const SharedOptions> options);
