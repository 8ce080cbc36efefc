// A store of NVAR records, the form in which the board keeps its default images.
#pragma once

#include <optional>
#include <string>

#include "uefi/base/bytes.h"

// Borrows the image. Damaged records are passed over as if they were not there.
class NvarStore {
public:
    explicit NvarStore(ByteView image);

    // The value after the last sound update.
    std::optional<ByteView> Find(std::u16string_view name, const EFI_GUID& guid) const;

private:
    struct Variable {
        std::u16string name;
        EFI_GUID guid;
        ByteView value;
    };

    std::vector<Variable> variables_;
};
