// The setup data that is fixed when the firmware is built, carried as a section of the driver's own firmware file.
#pragma once

#include <optional>

#include "engine/forms/conditions.h"
#include "engine/forms/records.h"

constexpr EFI_GUID kSetupDataSectionGuid = "FE612B72-203C-47B1-8560-A66D946EB371"_guid;

// A control that is not yet tied to the forms package that it was built from.
struct BlobControl {
    ControlRecord record;
    uint64_t ifrOffset = 0;  // From the start of the package; 0 for none.
    uint64_t conditionOffset =
        0;  // From the IFR (wrapping around) when there is one, else from the package; 0 for none.
};

struct BlobPage {
    PageRecord record;
    std::vector<BlobControl> controls;
};

struct SetupDataBlob {
    EFI_GUID rootFormSet = {};
    // The two lines at the top and the bottom of a text-mode page.
    uint16_t titleToken = 0;
    uint16_t versionToken = 0;
    std::vector<BlobPage> pages;  // Page 0 is the root page.
    BlobControl firstControl;
    std::vector<VariableRecord> variables;
    std::vector<SpecialVariable> specialVariables;
    std::vector<FormSetRecord> formSets;
    std::vector<uint32_t> packageLengths;  // Of the packages that form sets 1, 2, ... were built from.

    // Whether a page belongs to that form set.
    bool Describes(const EFI_GUID& formSet) const;
};

extern SetupDataBlob gSetupData;

// Nothing when an offset or a count points outside the blob, or when it has no root page.
std::optional<SetupDataBlob> ParseSetupDataBlob(ByteView blob);

// Reads the blob of the image into gSetupData and makes its tables the current ones.
EFI_STATUS LoadSetupDataBlob(EFI_HANDLE image);
