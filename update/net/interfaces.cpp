#include "update/net/interfaces.h"

#include "uefi/base/protocols.h"

namespace {

EFI_HANDLE gClientHandle;

template <typename Protocol>
void InstallAndOpen(Protocol& interface, EFI_HANDLE image) {
    Install(gClientHandle, interface);
    void* opened = nullptr;
    gBS->OpenProtocol(gClientHandle, &Protocol::kGuid, &opened, image, gClientHandle, EFI_OPEN_PROTOCOL_BY_DRIVER);
}

}  // namespace

void NetClient_Install(EFI_HANDLE image) {
    if (gClientHandle) return;
    InstallAndOpen(vexacable, image);
    InstallAndOpen(vexapppoe, image);
    InstallAndOpen(vexadns, image);
    InstallAndOpen(vexadownload, image);
    InstallAndOpen(vexahttp, image);
    vexacable.ImageHandle = vexapppoe.ImageHandle = vexadns.ImageHandle = vexahttp.ImageHandle = image;
    vexapppoe.Handle = vexadns.Handle = vexahttp.Handle = gClientHandle;
}
