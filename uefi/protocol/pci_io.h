// The PCI I/O protocol: the configuration space, registers and option ROM of one PCI function.
#pragma once

#include "uefi/types.h"

enum EFI_PCI_IO_PROTOCOL_WIDTH : uint32_t {
    EfiPciIoWidthUint8,
    EfiPciIoWidthUint16,
    EfiPciIoWidthUint32,
    EfiPciIoWidthUint64,
};

struct EFI_PCI_IO_PROTOCOL {
    static constexpr EFI_GUID kGuid = "4CF5B200-68B8-4CA5-9EEC-B23E3F50029A"_guid;

    using BarAccess = EFI_STATUS (*)(EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint8_t bar,
                                     uint64_t offset, size_t count, void* buffer);
    using ConfigAccess = EFI_STATUS (*)(EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset,
                                        size_t count, void* buffer);

    void* PollMem;
    void* PollIo;
    struct {
        BarAccess Read;
        BarAccess Write;
    } Mem, Io;
    struct {
        ConfigAccess Read;
        ConfigAccess Write;
    } Pci;
    void* CopyMem;
    void* Map;
    void* Unmap;
    void* AllocateBuffer;
    void* FreeBuffer;
    void* Flush;
    EFI_STATUS(*GetLocation)
    (EFI_PCI_IO_PROTOCOL* self, size_t* segment, size_t* bus, size_t* device, size_t* function);
    void* Attributes;
    void* GetBarAttributes;
    void* SetBarAttributes;
    uint64_t RomSize;
    void* RomImage;
};
static_assert(sizeof(EFI_PCI_IO_PROTOCOL) == 160);
