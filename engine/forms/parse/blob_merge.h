// Taking the pages of the setup-data blob into the merged tables.
#pragma once

#include "engine/forms/parse/form_package.h"

struct FormSetItem {
    FormPackage package;
    bool parsed = false;
    bool listed = false;  // One of the driver pages that DynamicPageCount counts.
};

// Ties the blob's pages to the installed packages and marks those as parsed. A package that has changed since the
// build is parsed from its IFR instead.
void MergeBlobPages(std::vector<FormSetItem>& items);
