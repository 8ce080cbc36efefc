// The HII services (database, strings, font, config routing), and builders for the packages that tests give them.
#pragma once

#include <string>
#include <vector>

#include "uefi/base/bytes.h"
#include "uefi/protocol/hii_package_list.h"

namespace platform {

/// The texts get the ids 1, 2, 3 and so on.
Bytes StringPackage(std::string_view language, const std::vector<std::u16string>& texts);
Bytes Package(uint8_t type, ByteView body);
Bytes PackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages);

/// Registers a list of the packages under a GUID of its own.
EFI_HII_HANDLE AddPackages(const std::vector<Bytes>& packages, EFI_HANDLE driver = nullptr);

/// Gives the font and the console two-cell glyphs for Chinese, Japanese and Korean; without this they are unknown.
void AddWideGlyphs();

/// The texts that StringToImage has drawn, each character as a filled box.
const std::vector<std::u16string>& RenderedTexts();

}  // namespace platform
