// Configuration strings, as a driver's answer, as browser data and as requests for a variable.
#include "engine/hii_strings.h"
#include "engine/values/config_strings.h"
#include "engine/values/variable_config_access.h"
#include "tests/platform/platform.h"
#include "uefi/base/pool.h"
#include "uefi/base/text.h"

// Turns the input into UCS-2 text and passes it to the parsers of configuration strings and to the
// route and extract calls of the variable access protocol, trapping where a result breaks a rule.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = (platform::PowerOn(), !EFI_ERROR(LocateHiiServices()));
    const std::u16string text = ToUcs2({reinterpret_cast<const char*>(data), size});

    Bytes value(24);
    ApplyConfigBlocks(text, value);
    Bytes again(value.size());
    // Formatting 24 bytes and applying the text to zeroed bytes must give the same 24 back.
    if (!ApplyConfigBlocks(FormatConfigBlock(value), again) || again != value) __builtin_trap();
    for (const char16_t* name : {u"", u"ID"}) {
        // The remainder is the least size accepted: with 47 input bytes, a parsed result shorter
        // than 7 traps.
        const auto parsed = ParseConfigResponse(text, name, size % 20);
        if (parsed && parsed->size() < size % 20) __builtin_trap();
    }
    StripValueFields(text);

    char16_t* progress = nullptr;
    Pool<char16_t> results;
    gVariableConfigAccess.RouteConfig(&gVariableConfigAccess, text.c_str(), &progress);
    gVariableConfigAccess.ExtractConfig(&gVariableConfigAccess, text.c_str(), &progress, results.Out());
    return prepared ? 0 : -1;
}
