#include "update/image/capsule.h"

#include "engine/devices.h"
#include "uefi/base/variable.h"

namespace {

constexpr VariableId kOuterGuidVariable{u"FwUpdCapGuid", "8E99C26B-2C18-44CE-9F89-1D934857CEA2"_guid};
constexpr EFI_GUID kDefaultOuterGuid = "E950731D-F50A-5AA9-8B90-271501B95E10"_guid;

std::optional<ByteView> UpdateCapsuleIn(ByteView handedOver, const EFI_GUID& outerGuid) {
    ByteReader in{handedOver};
    in.Seek(in.Guid() == outerGuid ? in.U32() : 0);
    const ByteView inner = in.Rest();
    const auto header = ReadAt<UpdateCapsuleHeader>(inner);
    const auto capsule = header ? Slice(inner, 0, header->CapsuleImageSize) : std::nullopt;
    return capsule && ReadCapsuleHeader(*capsule) ? capsule : std::nullopt;
}

}  // namespace

std::optional<UpdateCapsuleHeader> ReadCapsuleHeader(ByteView image) {
    const auto header = ReadAt<UpdateCapsuleHeader>(image);
    if (!header || header->CapsuleGuid != kUpdateCapsuleGuid) return std::nullopt;
    if (header->CapsuleImageSize != image.size() || header->ImageOffset > image.size()) return std::nullopt;
    return header;
}

bool IsSafeForFlashDriver(ByteView image) {
    const auto guid = ReadAt<EFI_GUID>(image);
    return !guid || *guid != kUpdateCapsuleGuid || ReadCapsuleHeader(image);
}

std::optional<ByteView> BriskFlash_FindCapsule() {
    const EFI_GUID outerGuid = ReadVariableAs<EFI_GUID>(kOuterGuidVariable).value_or(kDefaultOuterGuid);
    const auto* block = static_cast<const EFI_HOB_GENERIC_HEADER*>(FindConfigurationTable(EFI_HOB_LIST_GUID));
    while (const EFI_HOB_UEFI_CAPSULE* hob = block ? FindNextCapsuleHob(block) : nullptr) {
        const ByteView handedOver = ViewBytes(reinterpret_cast<const void*>(hob->BaseAddress), hob->Length);
        if (const auto capsule = UpdateCapsuleIn(handedOver, outerGuid)) return capsule;
        block = &hob->Header;
    }
    return std::nullopt;
}
