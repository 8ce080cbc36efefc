// The updater's first page: from a drive, or from the internet.
#pragma once

void BriskFlash_BuildMethodPage();
