// The LZMA decoder's header, which takes the firmware's compiler for a sign that it should include all of Windows.
#pragma once

#include <stddef.h>

#pragma push_macro("_WIN32")
#undef _WIN32
#include <LzmaDec.h>
#pragma pop_macro("_WIN32")
