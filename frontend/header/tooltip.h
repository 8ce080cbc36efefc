// The hint that follows the pointer onto a header button.
#pragma once

#include "frontend/pages/page_node.h"

// What becomes of a tooltip that would reach beyond the screen.
enum class TooltipOverflow { Omit, MoveLeft };

// Shows or hides the tooltip as the pointer enters or leaves a button. False for any other event.
bool FollowPointerWithTooltip(NodeEvent event, Str text, TooltipOverflow overflow = TooltipOverflow::Omit);
