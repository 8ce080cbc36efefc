/*
 * Runs the global constructors, the main function and, on failure, the registered exit handlers
 * from newest to oldest.
 */
#include "uefi/runtime/entry.h"

#include <cstdlib>
#include <new>

namespace {

using Routine = void (*)();

struct ExitHandler {
    Routine routine;
    ExitHandler* earlier;
};

ExitHandler* gLatestExitHandler;

}  // namespace

// Made by the linker: a marker, the constructors from last to first, and a null pointer.
extern "C" Routine __CTOR_LIST__[];

extern "C" int atexit(Routine routine) {
    gLatestExitHandler = new ExitHandler{routine, gLatestExitHandler};
    return 0;
}

EFI_STATUS RunImage(ImageMain main, EFI_HANDLE image, EFI_SYSTEM_TABLE* table) {
    UseSystemTable(table);
    // Index 0 is the marker: with two constructors the count stops at 2, and entries 2 and 1 run
    // in that order.
    size_t count = 0;
    while (__CTOR_LIST__[count + 1]) ++count;
    for (; count > 0; --count) __CTOR_LIST__[count]();

    const EFI_STATUS status = main(image, table);
    while (EFI_ERROR(status) && gLatestExitHandler) {
        // Unlinked before it runs, so a handler that registers another has that one run next.
        const ExitHandler handler = *gLatestExitHandler;
        delete gLatestExitHandler;
        gLatestExitHandler = handler.earlier;
        handler.routine();
    }
    return status;
}
