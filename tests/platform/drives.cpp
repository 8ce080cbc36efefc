/*
 * Builds simulated disks from a byte vector and installs the handles and protocols through which
 * firmware code finds and reads them. AddDevice makes the whole device; the USB and SATA variants
 * add identity data and a partition, which is a second window onto the same bytes. Block and byte
 * access on either handle end in Transfer, which checks failure, media and range before it copies.
 * The protocols point into the lasting lists of Drives, so a drive's objects stay after Pull,
 * which just removes the handles and makes access fail.
 */
#include "tests/platform/drives.h"

#include <list>

#include "tests/platform/internal.h"
#include "uefi/base/event.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/protocol/block_io.h"
#include "uefi/protocol/disk_info.h"
#include "uefi/protocol/disk_io.h"

namespace platform {
namespace {

constexpr uint32_t kBlockSize = 512;
constexpr uint32_t kMediaId = 1;
constexpr uint64_t kRevision = 0x00010000;
constexpr uint64_t kPartitionStart = 1;
constexpr uint64_t kPartitionBlocks = 63;
constexpr uint16_t kNoPortMultiplier = 0xFFFF;

// A whole device or its partition.
struct Extent : EFI_BLOCK_IO_PROTOCOL, EFI_DISK_IO_PROTOCOL {
    Drive* drive;
    // In bytes, not blocks: 0 for the device, 512 for the partition.
    uint64_t start;
    EFI_BLOCK_IO_MEDIA media;
};

struct Identity : EFI_DISK_INFO_PROTOCOL {
    Bytes inquiry;
    Bytes identify;
    uint32_t port;
};

// Lists, because installed protocols and callers keep pointers and references to the elements,
// which must hold while more drives are added.
struct Drives {
    std::list<Drive> drives;
    std::list<Extent> extents;
    std::list<Identity> identities;
    std::list<UsbDevice> usbDevices;
};

// Reads into a mutable buffer, writes from a constant one.
template <typename Buffer>
EFI_STATUS Transfer(const Extent& extent, uint32_t mediaId, uint64_t offset, size_t size, Buffer* buffer) {
    // Tested before anything else, so that a pulled drive answers EFI_NO_MEDIA whatever the other
    // arguments are.
    if (extent.drive->blockFailure) return extent.drive->blockFailure;
    if (mediaId != kMediaId) return EFI_MEDIA_CHANGED;
    // The offset counts from the extent's start, so the partition cannot reach block 0 of the
    // device.
    const auto bytes = Slice(MutableByteView{extent.drive->blocks}.subspan(extent.start), offset, size);
    if (!bytes || !buffer) return EFI_INVALID_PARAMETER;
    if constexpr (std::is_const_v<Buffer>) {
        CopyBytes(*bytes, ViewBytes(buffer, size));
    } else {
        CopyBytes({static_cast<uint8_t*>(buffer), size}, *bytes);
    }
    return EFI_SUCCESS;
}

void InstallExtent(EFI_HANDLE& handle, Drive& drive, bool removable, bool partition) {
    // One generic lambda serves reading and writing: its buffer becomes void* or const void* by
    // the function pointer it converts to, and that constness picks the direction in Transfer. The
    // cast back to Extent works because the installed protocol is the Extent's own base.
    const auto byBlock = [](EFI_BLOCK_IO_PROTOCOL* self, uint32_t mediaId, uint64_t block, size_t size, auto* buffer) {
        if (size % kBlockSize != 0) return EFI_BAD_BUFFER_SIZE;
        return Transfer(*static_cast<Extent*>(self), mediaId, block * kBlockSize, size, buffer);
    };
    const auto byByte = [](EFI_DISK_IO_PROTOCOL* self, uint32_t mediaId, uint64_t offset, size_t size, auto* buffer) {
        return Transfer(*static_cast<Extent*>(self), mediaId, offset, size, buffer);
    };
    const auto succeed = [](auto...) { return EFI_SUCCESS; };

    Extent& extent = Lasting<Drives>().extents.emplace_back();
    extent.drive = &drive;
    extent.start = partition ? kPartitionStart * kBlockSize : 0;
    // For a partitioned disk of 64 blocks this is 63 on the device and 62 on the partition. The
    // device needs at least one block, or the subtraction wraps around.
    const uint64_t lastBlock = (drive.blocks.size() - extent.start) / kBlockSize - 1;
    extent.media = {kMediaId, removable, true, partition, false, false, kBlockSize, 0, lastBlock};
    static_cast<EFI_BLOCK_IO_PROTOCOL&>(extent) = {kRevision, &extent.media, succeed, byBlock, byBlock, succeed};
    static_cast<EFI_DISK_IO_PROTOCOL&>(extent) = {kRevision, byByte, byByte};
    Install<EFI_BLOCK_IO_PROTOCOL>(handle, extent);
    Install<EFI_DISK_IO_PROTOCOL>(handle, extent);
}

EFI_STATUS ReturnRecord(const Bytes& record, void* data, uint32_t* size) {
    if (record.empty()) return EFI_NOT_FOUND;
    // The caller learns the record's full size even if its buffer is too small; the size it passed
    // in becomes the room for CopyOut. An empty record leaves the size untouched.
    size_t room = std::exchange(*size, static_cast<uint32_t>(record.size()));
    return CopyOut(record, &room, data);
}

// Returns the identity with empty records for the caller to fill in. It is installed by then, so
// the caller should hold back notifies until it has done so.
Identity& InstallIdentity(Drive& drive, const EFI_GUID& bus) {
    Identity& identity = Lasting<Drives>().identities.emplace_back();
    identity.Interface = bus;
    identity.Inquiry = [](auto* self, void* data, uint32_t* size) {
        return ReturnRecord(static_cast<Identity*>(self)->inquiry, data, size);
    };
    identity.Identify = [](auto* self, void* data, uint32_t* size) {
        return ReturnRecord(static_cast<Identity*>(self)->identify, data, size);
    };
    identity.SenseData = [](auto...) { return EFI_NOT_FOUND; };
    identity.WhichIde = [](auto* self, uint32_t* channel, uint32_t* device) {
        *channel = static_cast<Identity*>(self)->port;
        *device = kNoPortMultiplier;
        return self->Interface == EFI_DISK_INFO_AHCI_INTERFACE_GUID ? EFI_SUCCESS : EFI_UNSUPPORTED;
    };
    Install<EFI_DISK_INFO_PROTOCOL>(drive.handle, identity);
    return identity;
}

// Longer text is cut to the size, so the result has exactly that length.
std::string Padded(std::string_view text, size_t size) {
    std::string padded{text};
    padded.resize(size, ' ');
    return padded;
}

Bytes IdentifyData(std::string_view model, std::string_view serial, uint64_t blocks) {
    constexpr size_t kSerialOffset = 20, kSerialSize = 20, kModelOffset = 54, kModelSize = 40;
    constexpr size_t kBlocks28Offset = 120, kBlocks48Offset = 200;
    Bytes data(kBlockSize);
    const auto storeSwapped = [&data](size_t offset, const std::string& text) {
        // ATA strings keep the first character of each pair in the high byte of a 16-bit word, so
        // neighbors swap places: "Hard" is stored as "aHdr". The field sizes are even, so each
        // character has a partner.
        for (size_t i = 0; i < text.size(); ++i) data[offset + (i ^ 1)] = static_cast<uint8_t>(text[i]);
    };
    storeSwapped(kSerialOffset, Padded(serial, kSerialSize));
    storeSwapped(kModelOffset, Padded(model, kModelSize));
    WriteAt(data, kBlocks28Offset, static_cast<uint32_t>(blocks));
    WriteAt(data, kBlocks48Offset, blocks);
    return data;
}

Bytes InquiryData(std::string_view product) {
    constexpr size_t kHeaderSize = 8, kVendorSize = 8, kProductSize = 16;
    const std::string names = Padded("Generic", kVendorSize) + Padded(product, kProductSize) + "1.00";
    return ByteWriter{}.Fill(kHeaderSize).Append(BytesOfElements(names)).Take();
}

// Derived from the number of drives so far: 0xD15C0000 for the first, 0xD15C0001 for the second.
// Take it once and before AddDevice, which raises the count; raw and pulled drives count too.
uint32_t NextDiskSignature() { return 0xD15C0000 + static_cast<uint32_t>(Lasting<Drives>().drives.size()); }

Bytes PartitionedDisk(uint32_t signature) {
    constexpr size_t kSignatureOffset = 440;
    constexpr uint8_t kActive = 0x80, kFat32 = 0x0C;
    constexpr uint16_t kBootMark = 0xAA55;
    ByteWriter disk;
    // 440 + 4 + 2 puts the partition table at byte 446. Its first entry ends at 462, 48 bytes for
    // the other three lead to 510, and the boot mark completes the block of 512.
    disk.Fill(kSignatureOffset).U32(signature).U16(0);
    // The first two values each cover a one-byte field and the three bytes of a
    // cylinder-head-sector address after it, which stay 0.
    disk.U32(kActive).U32(kFat32).U32(kPartitionStart).U32(kPartitionBlocks);
    disk.Fill(kBlockSize - sizeof kBootMark - disk.Size()).U16(kBootMark);
    return disk.Fill(kPartitionBlocks * kBlockSize).Take();
}

void AddPartition(Drive& drive, uint32_t signature, bool removable) {
    constexpr uint8_t kMbr = 1;
    HardDriveNode node{1, kPartitionStart, kPartitionBlocks, {}, kMbr, kMbr};
    // Has to equal the signature in the disk's first block, since that is how the path names the
    // disk.
    WriteAt(node.Signature, 0, signature);
    // Extends the path of the whole device, which AddDevice must have installed before.
    InstallDevicePath(drive.partition, DevicePath::Of(drive.handle).AppendNode(node));
    InstallExtent(drive.partition, drive, removable, true);
    Install<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(drive.partition, drive.files);
}

Drive& AddDevice(const DevicePath& path, ByteView contents, bool removable) {
    Drive& drive = Lasting<Drives>().drives.emplace_back();
    drive.blocks = ByteWriter{}.Append(contents).Align(kBlockSize).Take();
    InstallDevicePath(drive.handle, path);
    InstallExtent(drive.handle, drive, removable, false);
    return drive;
}

}  // namespace

void Drive::Pull() {
    RemoveHandle(partition);
    RemoveHandle(handle);
    // Reaches code that still holds a protocol or an open file, which removing the handles does
    // not stop.
    blockFailure = files.failure = EFI_NO_MEDIA;
}

Drive& AddUsbDrive(std::u16string_view product) {
    // Holds back notifies at TPL_CALLBACK until the function returns, so that they find the drive
    // with its identity and partition and not half built.
    const RaisedTpl untilComplete{TPL_CALLBACK};
    const uint32_t signature = NextDiskSignature();
    Drive& drive = AddDevice(NextUsbPort(), PartitionedDisk(signature), true);
    UsbDevice& usb = Lasting<Drives>().usbDevices.emplace_back(kUsbClassMassStorage, std::u16string{product});
    Install<EFI_USB_IO_PROTOCOL>(drive.handle, usb);
    InstallIdentity(drive, EFI_DISK_INFO_USB_INTERFACE_GUID).inquiry = InquiryData(ToAscii(product));
    AddPartition(drive, signature, true);
    return drive;
}

Drive& AddSataDisk(uint16_t port, std::string_view model) {
    const RaisedTpl untilComplete{TPL_CALLBACK};
    const uint32_t signature = NextDiskSignature();
    const DevicePath path = PathOf(PciController::Sata).AppendNode(SataNode{port, kNoPortMultiplier, 0});
    Drive& drive = AddDevice(path, PartitionedDisk(signature), false);
    Identity& identity = InstallIdentity(drive, EFI_DISK_INFO_AHCI_INTERFACE_GUID);
    // The serial number is the signature in decimal, so disks of the same model can be told apart.
    identity.identify = IdentifyData(model, std::to_string(signature), drive.blocks.size() / kBlockSize);
    identity.port = port;
    AddPartition(drive, signature, false);
    return drive;
}

Drive& AddRawDisk(PciNode slot, ByteView contents) { return AddDevice(PciPath(slot), contents, false); }

}  // namespace platform
