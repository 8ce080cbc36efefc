// Private copies of the forms packages in the HII database.
#pragma once

#include <memory>
#include <optional>

#include "engine/forms/records.h"

struct FormPackage {
    EFI_HII_HANDLE hiiHandle = nullptr;
    std::shared_ptr<const Bytes> bytes;  // With the package header.

    // The opcode at an offset from the start of the package.
    IfrOp At(size_t offset) const;
    IfrOp FormSet() const;

    // The GUID with the class and the subclass.
    FormSetRecord Identity() const;
    bool HasForm(uint16_t formId) const;

    // Whether the opcodes fill the package exactly and have the fields that make up its structure.
    bool IsWellFormed() const;
};

// The first forms package of a package list, when it starts with a form set.
std::optional<FormPackage> ExportFormPackage(EFI_HII_HANDLE handle);

// What another driver asked the browser to show; without a request, setup shows every form set.
struct FormRequest {
    std::vector<EFI_HII_HANDLE> handles;
    std::optional<EFI_GUID> formSet;
};
extern std::optional<FormRequest> gFormRequest;

std::vector<FormPackage> CollectFormPackages();
