// The value of a control: reading and writing it, dates and times, reloading it from storage, and its defaults.
#pragma once

#include "engine/forms/records.h"
#include "engine/values/variables.h"

// The current value of a one-of, checkbox or numeric question.
std::optional<uint64_t> ReadControlNumber(const ControlRecord& control);
EFI_STATUS WriteControlNumber(const ControlRecord& control, uint64_t value);

// The current value of any question, in its full width; a shorter value is written padded with zeros.
std::optional<Bytes> ReadControlValue(const ControlRecord& control);
EFI_STATUS WriteControlValue(const ControlRecord& control, ByteView value);

// The current text of a string question; a longer text is cut when it is written.
std::u16string ReadControlText(const ControlRecord& control);
EFI_STATUS WriteControlText(const ControlRecord& control, std::u16string_view text);

// From the question's variable, the real-time clock or the wake-up time, as its flags say.
EFI_STATUS ReadDateTime(const ControlRecord& control, EFI_TIME& time);
EFI_STATUS WriteDateTime(const ControlRecord& control, const EFI_TIME& time);

// Takes the stored value when it differs from the current one; otherwise asks the driver of an interactive control.
EFI_STATUS RefreshControlValue(const ControlRecord& control);

bool IsEncodedPassword(const ControlRecord& control);

// The stored values, with the controls' defaults written over those that drivers keep.
ValueCache LoadRoutedDefaults(bool manufacturing);

// Applies the defaults of one default id to every control of the control's page.
EFI_STATUS ApplyOptionByKey(const ControlRecord& control, uint16_t key);

// The entry before or after the control's own in the order of the selected legacy group.
std::optional<uint16_t> GetAdjacentLegacyOrderEntry(const ControlRecord& control, bool up);
// The current LegacyDevOrder after the entry at a byte offset of the selected group has been given a new device.
std::optional<Bytes> EditLegacyGroupOrder(uint16_t entry, size_t offset);
