// Typed access to the settings of the board's forms. The generated board/form_ids.h names them all.
#pragma once

#include "uefi/base/protocols.h"
#include "uefi/base/variable.h"
#include "uefi/vendor/setup_service.h"

namespace board {

struct SettingVariable {
    const char16_t* name;
    EFI_GUID guid;
    uint32_t attributes;
    size_t size;

    VariableId Id() const { return {name, guid}; }

    // The value under edit while setup runs; otherwise empty.
    MutableByteView Edited() const {
        void* buffer = nullptr;
        size_t length = 0;
        const auto* service = Locate<SetupServiceProtocol>();
        if (!service || EFI_ERROR(service->FindSetupVariable(name, &guid, &buffer, &length)) || !buffer) return {};
        return {static_cast<uint8_t*>(buffer), length};
    }
};

struct VariableDefaults {
    const SettingVariable& variable;
    ByteView value;
};

template <typename T>
struct Setting {
    const SettingVariable& variable;
    size_t offset;

    // The saved value; zero when the variable is missing.
    T Stored() const { return ReadAt<T>(ReadVariable(variable.Id()).value_or(Bytes{}), offset).value_or(T{}); }

    EFI_STATUS Store(const T& value) const {
        Bytes bytes = ReadVariable(variable.Id()).value_or(Bytes(variable.size));
        if (!WriteAt(bytes, offset, value)) return EFI_BUFFER_TOO_SMALL;
        return WriteVariable(variable.Id(), variable.attributes, bytes);
    }

    // What setup shows, which may not be saved yet.
    T Edited() const {
        const auto value = ReadAt<T>(variable.Edited(), offset);
        return value ? *value : Stored();
    }

    // False outside setup.
    bool Edit(const T& value) const { return WriteAt(variable.Edited(), offset, value); }
};

}  // namespace board
