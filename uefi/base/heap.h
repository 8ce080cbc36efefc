// What the event loop tells the heap.
#pragma once

/// Gives back to the firmware the large blocks that were freed since the last call and are kept until then, so that
/// an allocation of the same size can take one again. The event loop calls it on a pass with nothing to do.
void ReleaseIdleMemory();
