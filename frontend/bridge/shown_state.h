// Whether a page whose widgets were bound earlier still shows what the engine holds, so that showing it again need not
// bind them anew.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/pages/page_node.h"

// What a page's rows read, as of now. The first number moves on whenever a value or the language may have changed,
// the second whenever a text that the page reads may have been set: by setup, or by a driver during a callback.
struct ShownState {
    uint64_t values = 0;
    uint64_t texts = 0;

    bool operator==(const ShownState&) const = default;
};

// The state as of now, and the nodes of the page that must be refreshed whenever it is shown whatever the state: those
// that show what changes by itself (the time, readings, lists that the front end fills) or wait to be bound.
ShownState CurrentShownState(PageNode& page, std::vector<PageNode*>& changing);
