// The default images and the user's defaults, all of which an operating system can write.
#include "engine/forms/records.h"
#include "engine/values/defaults.h"
#include "tests/platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::PowerOn();
    gVariableList.assign(8, {.name = u"A", .size = 2});
    const Bytes passwords(80, 1);
    gVariableCache.assign(gVariableList.size(), Bytes(2));
    gVariableCache[VariableIndex::kEngineVariable] = passwords;

    ApplyDefaultsImage({data, size}, gVariableCache);
    if (!SameBytes(ByteView{gVariableCache[VariableIndex::kEngineVariable]}.first(80), passwords)) __builtin_trap();

    gVariableCache[VariableIndex::kUserDefaults].assign(data, data + size);
    RestoreUserDefaults();
    return 0;
}
