#include "uefi/base/protocols.h"

#include "uefi/base/pool.h"

namespace {

std::vector<EFI_HANDLE> FindHandles(EFI_LOCATE_SEARCH_TYPE search, const EFI_GUID* guid) {
    Pool<EFI_HANDLE> handles;
    size_t count = 0;
    if (EFI_ERROR(gBS->LocateHandleBuffer(search, guid, nullptr, &count, handles.Out()))) return {};
    return std::vector<EFI_HANDLE>(handles.Get(), handles.Get() + count);
}

}  // namespace

bool IsInstalled(const EFI_GUID& guid) {
    void* interface = nullptr;
    return !EFI_ERROR(gBS->LocateProtocol(&guid, nullptr, &interface));
}

std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID& guid) { return FindHandles(ByProtocol, &guid); }

std::vector<EFI_HANDLE> EveryHandle() { return FindHandles(AllHandles, nullptr); }

EFI_HANDLE NextNotifiedHandle(void* registration) {
    EFI_HANDLE handle = nullptr;
    size_t size = sizeof handle;
    return EFI_ERROR(gBS->LocateHandle(ByRegisterNotify, nullptr, registration, &size, &handle)) ? nullptr : handle;
}

EFI_STATUS Install(EFI_HANDLE& handle, const EFI_GUID& guid, void* interface) {
    return gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface);
}

EFI_HANDLE InstallOnNewHandle(const EFI_GUID& guid, void* interface) {
    EFI_HANDLE handle = nullptr;
    return EFI_ERROR(Install(handle, guid, interface)) ? nullptr : handle;
}

void ConnectAllControllers() {
    for (EFI_HANDLE handle : EveryHandle()) gBS->ConnectController(handle, nullptr, nullptr, true);
}
