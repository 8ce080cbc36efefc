#include "gui/framework/ref.h"

void RefCounted::Release() {
    if (--refCount_ > 0) return;
    refCount_ = 1;  // A reference that the destructor takes and drops must not free the object again.
    delete this;
}
