// Typed access to the handle database. A protocol's type names its GUID as kGuid.
#pragma once

#include <vector>

#include "uefi/system_table.h"

/// The first instance of the protocol, or null.
template <typename Protocol>
Protocol* Locate(const EFI_GUID& guid = Protocol::kGuid) {
    void* interface = nullptr;
    return EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &interface)) ? nullptr : static_cast<Protocol*>(interface);
}

/// The handle's instance of the protocol, or null.
template <typename Protocol>
Protocol* ProtocolOn(EFI_HANDLE handle, const EFI_GUID& guid = Protocol::kGuid) {
    void* interface = nullptr;
    if (!handle || EFI_ERROR(gBS->HandleProtocol(handle, &guid, &interface))) return nullptr;
    return static_cast<Protocol*>(interface);
}

/// Whether any handle carries the GUID, be it without an interface.
bool IsInstalled(const EFI_GUID& guid);

std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID& guid);
std::vector<EFI_HANDLE> EveryHandle();

template <typename Protocol>
std::vector<EFI_HANDLE> HandlesWith() {
    return HandlesWith(Protocol::kGuid);
}

/// The next handle that a protocol notification has to report, or null.
EFI_HANDLE NextNotifiedHandle(void* registration);

/// Installs on the handle, which is made when it is null.
EFI_STATUS Install(EFI_HANDLE& handle, const EFI_GUID& guid, void* interface);

template <typename Protocol>
EFI_STATUS Install(EFI_HANDLE& handle, Protocol& interface) {
    return Install(handle, Protocol::kGuid, &interface);
}

/// Installs on a handle of its own and returns that, or null.
EFI_HANDLE InstallOnNewHandle(const EFI_GUID& guid, void* interface);

template <typename Protocol>
EFI_HANDLE InstallOnNewHandle(Protocol& interface) {
    return InstallOnNewHandle(Protocol::kGuid, &interface);
}

template <typename Protocol>
EFI_STATUS Uninstall(EFI_HANDLE handle, Protocol& interface) {
    return gBS->UninstallProtocolInterface(handle, &Protocol::kGuid, &interface);
}

/// Connects every driver to every controller, recursively.
void ConnectAllControllers();
