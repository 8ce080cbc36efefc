// The popup that offers a short list under a title, with a Cancel button.
#pragma once

#include <string>
#include <vector>

#include "frontend/pages/page_node.h"

// The list's handler also gets FillList, which it can ignore. Escape closes the popup; given onEscape, it reaches the
// list's handler, or else onEscape, as Cancelled instead. onEscape gets Tick as well.
void BuildListPopup(PageNode*& popup, Str title, std::vector<std::u16string> entries, NodeHandler onList,
                    NodeHandler onCancel, NodeHandler onEscape = {});
