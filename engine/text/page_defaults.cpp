/*
 * Copies the defaults that a page's controls carry into the default caches, each at the control's
 * own offset in its variable.
 */
#include "engine/text/page_defaults.h"

#include "engine/forms/records.h"
#include "engine/values/variables.h"

void StorePageDefaults(const PageRecord& page, uint32_t variableIndexLimit) {
    using namespace VariableIndex;
    for (const ControlRecord* control : page.controls) {
        const uint32_t index = control->variableIndex;
        if (index == kLanguage || index == kBootOrder || index == kLegacyDevOrder) continue;
        // Without a standard default the manufacturing default is not stored either.
        if (control->standardDefault.empty() || !control->ifr) continue;
        const size_t offset = GetStorageOffset(*control);
        WriteCacheBytes(gMfgDefaultsCache, index, offset, control->manufacturingDefault);
        WriteCacheBytes(gStdDefaultsCache, index, offset, control->standardDefault);
        // The variable at the limit itself keeps its current value.
        if (index > variableIndexLimit) WriteCacheBytes(gVariableCache, index, offset, control->standardDefault);
    }
}
