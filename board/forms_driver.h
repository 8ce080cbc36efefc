// The driver behind the board's setup forms, which are written in board/forms/.
#pragma once

#include <string_view>

#include "board/form_ids.h"

namespace board {

// Gives every setting that is missing or has the wrong size its defaults.
void CreateSettings();

// Creates the settings and publishes the form set.
void InstallForms();

// Makes choosing an action row call the function.
void OnAction(form::Question question, void (*handler)());

}  // namespace board
