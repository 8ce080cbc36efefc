// Where tests find what the build made, and the files kept beside them.
#pragma once

#include <string>

#include "uefi/base/bytes.h"

std::string BuildPath(const std::string& relative);
std::string SourcePath(const std::string& relative);

/// The contents of a file of the host; ends the test program when it cannot be read.
Bytes ReadHostFile(const std::string& path);
