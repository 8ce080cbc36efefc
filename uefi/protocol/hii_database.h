// The HII Database protocol: the package lists of all drivers.
#pragma once

#include "uefi/protocol/hii_package_list.h"
#include "uefi/types.h"

using EFI_HII_DATABASE_NOTIFY_TYPE = size_t;
constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_NEW_PACK = 1;
constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 2;
constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 4;
constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_ADD_PACK = 8;

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS (*)(uint8_t packageType, const EFI_GUID* packageGuid,
                                               const EFI_HII_PACKAGE_HEADER* package, EFI_HII_HANDLE handle,
                                               EFI_HII_DATABASE_NOTIFY_TYPE notifyType);

struct EFI_HII_DATABASE_PROTOCOL {
    static constexpr EFI_GUID kGuid = "EF9FC172-A1B2-4693-B327-6D32FC416042"_guid;

    EFI_STATUS(*NewPackageList)
    (const EFI_HII_DATABASE_PROTOCOL* self, const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver,
     EFI_HII_HANDLE* handle);
    EFI_STATUS (*RemovePackageList)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle);
    EFI_STATUS(*UpdatePackageList)
    (const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* list);
    EFI_STATUS(*ListPackageLists)
    (const EFI_HII_DATABASE_PROTOCOL* self, uint8_t packageType, const EFI_GUID* packageGuid, size_t* bufferSize,
     EFI_HII_HANDLE* handles);
    EFI_STATUS(*ExportPackageLists)
    (const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle, size_t* bufferSize,
     EFI_HII_PACKAGE_LIST_HEADER* buffer);
    EFI_STATUS(*RegisterPackageNotify)
    (const EFI_HII_DATABASE_PROTOCOL* self, uint8_t packageType, const EFI_GUID* packageGuid,
     EFI_HII_DATABASE_NOTIFY notify, EFI_HII_DATABASE_NOTIFY_TYPE notifyType, EFI_HANDLE* notifyHandle);
    EFI_STATUS (*UnregisterPackageNotify)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HANDLE notifyHandle);
    void* FindKeyboardLayouts;
    void* GetKeyboardLayout;
    void* SetKeyboardLayout;
    EFI_STATUS(*GetPackageListHandle)
    (const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle, EFI_HANDLE* driver);
};
static_assert(sizeof(EFI_HII_DATABASE_PROTOCOL) == 88);
