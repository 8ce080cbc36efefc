// Turning a forms package into pages, controls and variables of the merged tables.
#pragma once

#include "engine/forms/parse/form_package.h"

// EFI_INVALID_PARAMETER for a malformed package. EFI_ABORTED for a form set that is not meant for setup's lists: it
// gets no pages, unless it is the driver-health form set.
// A page whose removal is pending is taken over by a form with the same id and as many controls.
EFI_STATUS ParseFormSet(const FormPackage& package);
