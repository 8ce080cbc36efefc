// The few services that widgets need of the front end, which defines them.
#pragma once

#include <cstdint>

#include "gui/widgets/widget_types.h"
#include "uefi/types.h"

// Cleared while a page slides or a drop-down is open, when the periodic refresh must leave the widgets alone.
inline bool gPageRefreshAllowed = true;

// Which key makes an immediate text field commit, for as long as that commit runs.
enum class EditCommitFlags : uint64_t { None = 0, Plus = 1, Minus = 2 };
inline EditCommitFlags gEditCommitFlags = EditCommitFlags::None;

// Runs the "Invalid Input Range" box, then shows the page that was shown before it with the focus on the item.
void ShowInvalidInputRange(WidgetBinding* item);

// Tells the user that a text area takes no further line.
void ShowLineLimitWarning();

// Records the row chosen in a list box. True when that ended a modal dialog, which then needs no commit event.
bool TakeListChoice(uint16_t index);

// Whether Enter in this password field reports its text. Other password fields are read key by key.
bool CommitsPasswordOnEnter(const WidgetBinding* item);

// What is being edited, so that the hosted input tool can offer the right keys.
enum class HostedInputKind : uint8_t { None, Decimal, Hexadecimal, Text };

// Opens the hosted input tool for an editor.
EFI_STATUS ToggleHostedWindow(HostedInputKind kind);

// Closes the hosted input tool if an editor opened it.
void HideHostedWindow();

// True while the pointer is pressed inside the hosted tool's window.
bool IsHostedWindowPressed();
