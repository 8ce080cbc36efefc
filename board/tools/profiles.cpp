#include "board/tools/profiles.h"

#include "board/forms_driver.h"
#include "uefi/build_settings.h"

// A profile is the signature, the board's model and firmware version as terminated ASCII texts, the variables below
// one after the other, and the CRC-32 of all that. Passwords and the boot order stay with the machine.

namespace board {
namespace {

constexpr char kSignature[] = "Brisk profile 1";

constexpr const SettingVariable* kVariables[] = {
    &form::Setup::kVariable,     &form::PostTimeout::kVariable,  &form::Vento::kVariable,
    &form::Overclock::kVariable, &form::NetworkStack::kVariable,
};

uint32_t Crc32(ByteView bytes) {
    uint32_t crc = 0;
    gBS->CalculateCrc32(bytes.data(), bytes.size(), &crc);
    return crc;
}

// Another version may have given the same bytes other meanings.
Bytes Heading() {
    const BuildSettings& build = gBuildSettings;
    return ByteWriter{}
        .Ascii(kSignature)
        .Ascii(build.boardModel)
        .Ascii(build.versionPart1)
        .Ascii(build.versionPart2)
        .Take();
}

bool AreSettingsOpen() {
    for (const SettingVariable* variable : kVariables) {
        if (variable->Edited().size() != variable->size) return false;
    }
    return true;
}

Bytes MakeProfile() {
    ByteWriter out;
    out.Append(Heading());
    for (const SettingVariable* variable : kVariables) out.Append(variable->Edited());
    return out.U32(Crc32(out.View())).Take();
}

EFI_STATUS ApplyProfile(ByteView profile) {
    const Bytes heading = Heading();
    ByteReader in{profile};
    if (!SameBytes(in.Bytes(heading.size()), heading)) return EFI_INCOMPATIBLE_VERSION;
    for (const SettingVariable* variable : kVariables) in.Skip(variable->size);
    const uint32_t crc = Crc32(profile.first(in.Position()));
    if (in.U32() != crc || !in.Ok() || !in.AtEnd()) return EFI_CRC_ERROR;

    in.Seek(heading.size());
    for (const SettingVariable* variable : kVariables) CopyBytes(variable->Edited(), in.Bytes(variable->size));
    return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS SerializeProfile(ProfileMode mode, uint64_t* size, void** buffer) {
    if (!size || !buffer) return EFI_INVALID_PARAMETER;
    if (!AreSettingsOpen()) return EFI_NOT_READY;
    if (mode == ProfileMode::Load) return ApplyProfile(ViewBytes(*buffer, *size));

    static Bytes saved;
    saved = MakeProfile();
    *size = saved.size();
    *buffer = saved.data();
    return EFI_SUCCESS;
}

void InstallProfiles() {
    OnAction(form::Question::ProfileBrowser, [] {
        if (auto* service = Locate<SetupServiceProtocol>()) service->LaunchOcProfileBrowser(SerializeProfile);
    });
}

}  // namespace board
