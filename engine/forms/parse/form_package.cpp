#include "engine/forms/parse/form_package.h"

#include "engine/hii_strings.h"
#include "uefi/base/pool.h"
#include "uefi/protocol/hii_database.h"

std::optional<FormRequest> gFormRequest;

namespace {

constexpr size_t kPackageHeaderSize = sizeof(EFI_HII_PACKAGE_HEADER);

// The GUID opcodes that give a form set its class and subclass.
constexpr size_t kExtensionCode = 18;
constexpr size_t kExtensionValue = 19;
constexpr uint8_t kClassExtension = 3;
constexpr uint8_t kSubclassExtension = 4;

size_t ShortestLength(IfrOpcode code) {
    switch (code) {
        case IfrOpcode::FormSet: return IfrField::kFormSetHelp + sizeof(EFI_STRING_ID);
        case IfrOpcode::Form: return IfrField::kFormTitle + sizeof(EFI_STRING_ID);
        case IfrOpcode::Ref: return IfrField::kRefFormId;
        case IfrOpcode::Guid: return kIfrHeaderSize + sizeof(EFI_GUID);
        default: return kIfrHeaderSize;
    }
}

std::vector<EFI_HII_HANDLE> ListAllPackageLists() {
    size_t size = 0;
    gHii.database->ListPackageLists(gHii.database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, nullptr);
    std::vector<EFI_HII_HANDLE> handles(size / sizeof(EFI_HII_HANDLE));
    const EFI_STATUS status =
        gHii.database->ListPackageLists(gHii.database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, handles.data());
    if (EFI_ERROR(status)) handles.clear();
    return handles;
}

std::optional<Bytes> ExportPackageList(EFI_HII_HANDLE handle) {
    size_t size = 0;
    if (gHii.database->ExportPackageLists(gHii.database, handle, &size, nullptr) != EFI_BUFFER_TOO_SMALL) {
        return std::nullopt;
    }
    auto list = TryAllocateBytes(size);
    if (!list) return std::nullopt;
    auto* header = reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list->data());
    if (EFI_ERROR(gHii.database->ExportPackageLists(gHii.database, handle, &size, header))) return std::nullopt;
    return list;
}

}  // namespace

IfrOp FormPackage::At(size_t offset) const {
    return offset < bytes->size() ? IfrOp(ByteView{*bytes}.subspan(offset)) : IfrOp();
}

IfrOp FormPackage::FormSet() const { return At(kPackageHeaderSize); }

FormSetRecord FormPackage::Identity() const {
    FormSetRecord identity{FormSet().Guid(IfrField::kFormSetGuid)};
    for (const IfrOp op : FormSet().Scope()) {
        if (!op.Is(IfrOpcode::Guid)) continue;
        if (op.U8(kExtensionCode) == kClassExtension) identity.formSetClass = op.U16(kExtensionValue);
        if (op.U8(kExtensionCode) == kSubclassExtension) {
            identity.subclass = op.U16(kExtensionValue);
            break;
        }
    }
    return identity;
}

bool FormPackage::HasForm(uint16_t formId) const {
    for (const IfrOp op : FormSet().Scope()) {
        if (op.Is(IfrOpcode::Form, IfrOpcode::FormMap) && op.U16(IfrField::kFormId) == formId) return true;
    }
    return false;
}

bool FormPackage::IsWellFormed() const {
    size_t size = kPackageHeaderSize;
    for (const IfrOp op : FormSet().Onward()) {
        if (op.Length() < ShortestLength(op.Code())) return false;
        size += op.Length();
    }
    return size == bytes->size();
}

std::optional<FormPackage> ExportFormPackage(EFI_HII_HANDLE handle) {
    const auto list = handle ? ExportPackageList(handle) : std::nullopt;
    if (!list) return std::nullopt;

    ByteReader in{*list};
    in.Skip(sizeof(EFI_HII_PACKAGE_LIST_HEADER));
    while (!in.AtEnd()) {
        const size_t start = in.Position();
        const size_t length = in.U24();
        const uint8_t type = in.U8();
        if (length < kPackageHeaderSize || type == EFI_HII_PACKAGE_END) break;
        in.Seek(start);
        const ByteView package = in.Bytes(length);
        if (!in.Ok() || type != EFI_HII_PACKAGE_FORMS) continue;

        FormPackage forms{handle, std::make_shared<Bytes>(ToBytes(package))};
        if (forms.FormSet().Is(IfrOpcode::FormSet)) return forms;
        break;
    }
    return std::nullopt;
}

std::vector<FormPackage> CollectFormPackages() {
    std::vector<FormPackage> packages;
    for (const EFI_HII_HANDLE handle : gFormRequest ? gFormRequest->handles : ListAllPackageLists()) {
        if (auto package = ExportFormPackage(handle)) packages.push_back(std::move(*package));
    }
    return packages;
}
