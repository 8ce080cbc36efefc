// The updater's main page: the drives, the capsule files of a folder, and the progress of a flash.
#pragma once

#include <cstdint>
#include <string>

struct ImageInfo {
    std::u16string model;
    std::u16string version;
    std::u16string date;
};

/// Builds the page on the first volume's root folder, and makes it the current page.
void BriskFlash_BuildFilePage();

/// Shows the page, with the focus on the drives when there are any.
void BriskFlash_ShowDrives();

/// Lists the folder again where it is shown, for a file that came since; the focus stays where it is.
void BriskFlash_RefreshFiles();

void BriskFlash_ShowPath(std::u16string_view path);
void BriskFlash_ShowNewInfo(const ImageInfo& info);
void BriskFlash_ShowOnline(bool online);

// From the first of these to the last the progress bar stands in place of the help. They draw, but take no input.
void BriskFlash_ShowProcessing();
void BriskFlash_ShowProgress(uint32_t done, uint32_t total);
void BriskFlash_EndProcessing();
