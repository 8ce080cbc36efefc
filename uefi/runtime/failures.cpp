// Where the standard libraries report a failure. There are no exceptions here, so each of them stops the machine.
#include <bits/functexcept.h>

#include <cstdlib>

#include "uefi/base/report.h"

extern "C" {

void abort() { Fatal("aborted"); }
void exit(int) { Fatal("a library gave up"); }
void __cxa_pure_virtual() { Fatal("pure virtual call"); }

int* _errno() {
    static int error;
    return &error;
}

// A mathematical function still returns its IEEE result, which is all that callers look at.
void __mingw_raise_matherr(int, const char*, double, double, double) {}

}  // extern "C"

namespace std {

void terminate() noexcept { Fatal("terminated"); }
void __throw_bad_alloc() { Fatal("out of memory"); }
void __throw_bad_array_new_length() { Fatal("array too long"); }
void __throw_bad_function_call() { Fatal("empty function called"); }
void __throw_invalid_argument(const char* what) { Fatal(what); }
void __throw_length_error(const char* what) { Fatal(what); }
void __throw_logic_error(const char* what) { Fatal(what); }
void __throw_out_of_range(const char* what) { Fatal(what); }
void __throw_out_of_range_fmt(const char* what, ...) { Fatal(what); }

}  // namespace std
