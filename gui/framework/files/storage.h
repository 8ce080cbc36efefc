// The kinds of storage behind a KitFile. Every opener gives null on failure.
#pragma once

#include "gui/framework/files/kit_file.h"
#include "gui/framework/files/kit_path.h"

std::unique_ptr<KitFile> OpenStorage(const KitPath& path, uint64_t mode, uint8_t defaultSectionType);

std::unique_ptr<KitFile> KitFileOpenSimpleFs(EFI_HANDLE volume, std::string_view path, uint64_t mode);
// An empty name opens the whole volume, and the section type 0 the whole file.
std::unique_ptr<KitFile> KitFileOpenFv(EFI_HANDLE volume, std::string_view name, uint8_t sectionType);
std::unique_ptr<KitFile> OpenMemoryRange(uint64_t address, uint64_t length);
