// The Service Binding protocol, through which a network driver makes a child handle for each of its users.
#pragma once

#include "uefi/types.h"

/// Each network protocol names the GUID of its own binding as kServiceGuid.
struct EFI_SERVICE_BINDING_PROTOCOL {
    EFI_STATUS (*CreateChild)(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* child);
    EFI_STATUS (*DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE child);
};
