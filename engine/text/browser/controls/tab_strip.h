// The row of the browser that lists the top-level pages as tabs.
#pragma once

#include "engine/text/controls/control_object.h"
#include "engine/text/key_actions.h"

class TabStripControl : public ControlObject {
public:
    /// Every page has a strip of its own, which marks that page or its top-level ancestor.
    explicit TabStripControl(uint16_t page);

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(Action& action) override;
    bool SetFocus(bool focused) override;

private:
    uint16_t page_;
    uint8_t selectedAttribute_;
};
