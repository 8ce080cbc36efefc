/*
 * Joins relative paths to the folders set by the build, and reads whole files into memory.
 */
#include "tests/support/paths.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

std::string BuildPath(const std::string& relative) { return BUILD_FOLDER "/" + relative; }

std::string SourcePath(const std::string& relative) { return SOURCE_FOLDER "/" + relative; }

Bytes ReadHostFile(const std::string& path) {
    std::ifstream file{path, std::ios::binary | std::ios::ate};
    // The file was opened at its end, so the position is its size. If opening failed, the seek
    // below fails too.
    Bytes bytes(file ? static_cast<size_t>(file.tellg()) : 0);
    if (!file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        std::fprintf(stderr, "Cannot read %s\n", path.c_str());
        std::abort();
    }
    return bytes;
}
