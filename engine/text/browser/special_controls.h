// The links of the browser that act instead of opening a page: boot entries, exit actions, drive and driver lists.
#pragma once

#include "engine/forms/records.h"

/// True for a boot entry or an exit action, and for a file that has booted or had a save run in its place.
bool DispatchSpecialControl(ControlRecord& link);
