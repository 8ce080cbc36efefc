// Finds what a flash that was cut off part-way leaves behind: files whose bytes are partly of one image and partly of
// another, which their checksums give away.
#pragma once

#include "uefi/base/bytes.h"

namespace board {

enum class VolumeCondition {
    Whole,
    DataTorn,    // Pictures, fonts or a tool; the drivers are whole.
    DriverTorn,  // No driver of the volume may run.
};

/// Checks every file's header and data against their checksums. A torn file other than a driver is marked deleted in
/// this copy, and all that follows a header that is not whole is erased, so that the platform finds only whole files.
VolumeCondition SetAsideTornFiles(MutableByteView volume);

}  // namespace board
