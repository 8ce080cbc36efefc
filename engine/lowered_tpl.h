// An owner for a lowered task priority, for what must wait for events or start an image whoever has called.
#pragma once

#include "engine/boot_flow.h"
#include "uefi/base/event.h"

/// Holds the task priority at application level, and gives the caller its own back.
class LoweredTpl {
public:
    LoweredTpl() : previous_(CurrentTpl()) { LowerTaskPriority(); }
    LoweredTpl(const LoweredTpl&) = delete;
    LoweredTpl& operator=(const LoweredTpl&) = delete;
    ~LoweredTpl() {
        if (previous_ > TPL_APPLICATION) gBS->RaiseTPL(previous_);
    }

private:
    EFI_TPL previous_;
};
