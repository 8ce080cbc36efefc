// Links whose target lies in another form set, which can only be followed once all form sets are parsed.
#pragma once

#include <string_view>

#include "engine/forms/records.h"

void ResolveRefTargets();

// The pages whose driver has the device path with this text.
std::vector<PageRecord*> FindPagesByDevicePath(std::u16string_view text);
