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

    // Without runtime access only the firmware may write the variable, so a copy that an operating system could have
    // planted under the same name counts as missing and is replaced.
    bool FirmwareOnly() const { return !(attributes & EFI_VARIABLE_RUNTIME_ACCESS); }
    std::optional<Bytes> Read() const { return FirmwareOnly() ? ReadFirmwareOnlyVariable(Id()) : ReadVariable(Id()); }
    EFI_STATUS Write(ByteView value) const {
        return FirmwareOnly() ? WriteFirmwareOnlyVariable(Id(), value, attributes)
                              : WriteVariable(Id(), attributes, value);
    }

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
    T Stored() const { return StoredIn(variable.Read().value_or(Bytes{})); }

    // The value within the variable's saved bytes, read once by the caller for several settings.
    T StoredIn(ByteView saved) const { return ReadAt<T>(saved, offset).value_or(T{}); }

    EFI_STATUS Store(const T& value) const {
        Bytes bytes = variable.Read().value_or(Bytes(variable.size));
        if (!WriteAt(bytes, offset, value)) return EFI_BUFFER_TOO_SMALL;
        return variable.Write(bytes);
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
