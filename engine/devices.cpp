#include "engine/devices.h"

#include "uefi/base/format.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/component_name.h"
#include "uefi/protocol/disk_io.h"

namespace {

constexpr size_t kLongestPathText = 511;

constexpr uint8_t kMbrSignature = 1;
constexpr uint8_t kGuidSignature = 2;

constexpr EFI_GUID kFirstUnicodeCollationGuid = "1D85CD7F-F43D-11D2-9A0C-0090273FC14D"_guid;

std::u16string PartitionText(const HardDriveNode& disk) {
    const uint32_t number = disk.PartitionNumber;
    if (disk.SignatureType == kMbrSignature)
        return Format(u"HD(Part%d,Sig%08X)", number, *ReadAt<uint32_t>(disk.Signature));
    if (disk.SignatureType == kGuidSignature)
        return Format(u"HD(Part%d,Sig%g)", number, *ReadAt<EFI_GUID>(disk.Signature));
    return Format(u"HD(Part%d,MBRType=%02x,SigType=%02x)", number, disk.MBRType, disk.SignatureType);
}

std::u16string NodeText(const DeviceNode& node) {
    if (node.Type() == ACPI_DEVICE_PATH) return {};
    if (node.Type() == END_DEVICE_PATH_TYPE) return u"|";
    if (const auto pci = node.As<PciNode>()) return Format(u"PCI(%X|%X)\\", pci->Device, pci->Function);
    if (const auto ata = node.As<AtapiNode>()) {
        return Format(u"ATA(%s,%s)\\", ata->PrimarySecondary ? u"Sec" : u"Pri", ata->SlaveMaster ? u"Sl" : u"Ma");
    }
    if (const auto scsi = node.As<ScsiNode>()) return Format(u"SCSI(%x,%x)\\", +scsi->Pun, +scsi->Lun);
    if (const auto usb = node.As<UsbNode>())
        return Format(u"USB(%x,%x)\\", usb->ParentPortNumber, usb->InterfaceNumber);
    if (const auto disk = node.As<HardDriveNode>()) return PartitionText(*disk);
    if (const auto cd = node.As<CdRomNode>()) return Format(u"CDROM(Entry%x)\\", +cd->BootEntry);

    const EFI_GUID guid = ReadAt<EFI_GUID>(node.data).value_or(EFI_GUID{});
    switch (node.kind) {
        case DeviceNodeKind::PcCard: return Format(u"Pccard(Socket %x)\\", ByteReader{node.data}.U8());
        case DeviceNodeKind::HardwareVendor: return Format(u"VenHw(%g)\\", guid);
        case DeviceNodeKind::MessagingVendor: return Format(u"VenMsg(%g)\\", guid);
        case DeviceNodeKind::MediaVendor: return Format(u"VenMedia(%g)\\", guid);
        case DeviceNodeKind::FilePath: return Format(u"%g\\", guid);
        default: return Format(u"DevicePath(Type %x, SubType %x)", node.Type(), node.SubType());
    }
}

template <class ComponentName>
std::optional<std::u16string> AskForName(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child,
                                         const char* language) {
    auto* names = ProtocolOn<ComponentName>(driver);
    char16_t* name = nullptr;
    if (!names || EFI_ERROR(names->GetControllerName(names, controller, child, language, &name)) || !name)
        return std::nullopt;
    return name;
}

}  // namespace

std::u16string DevicePathToText(const DevicePath& path) {
    std::u16string text;
    for (const DeviceNode& node : path.Nodes()) text += NodeText(node);
    return text.substr(0, kLongestPathText);
}

std::vector<ProtocolUse> GetProtocolUses(EFI_HANDLE handle) {
    std::vector<ProtocolUse> uses;
    Pool<EFI_GUID*> protocols;
    size_t protocolCount = 0;
    if (EFI_ERROR(gBS->ProtocolsPerHandle(handle, protocols.Out(), &protocolCount))) return uses;
    for (const EFI_GUID* protocol : std::span{protocols.Get(), protocolCount}) {
        Pool<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> entries;
        size_t count = 0;
        if (EFI_ERROR(gBS->OpenProtocolInformation(handle, protocol, entries.Out(), &count))) continue;
        for (const auto& entry : std::span{entries.Get(), count}) uses.push_back({entry, *protocol});
    }
    return uses;
}

std::optional<std::u16string> GetControllerName(EFI_HANDLE controller, EFI_HANDLE child) {
    for (const ProtocolUse& use : GetProtocolUses(controller)) {
        const bool manages =
            child ? use.Attributes == EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER && use.ControllerHandle == child
                  : use.Attributes == EFI_OPEN_PROTOCOL_BY_DRIVER;
        if (!manages || use.protocol == EFI_DISK_IO_PROTOCOL::kGuid) continue;
        for (const char* language : {"en-US", "en"}) {
            if (auto name = AskForName<EFI_COMPONENT_NAME2_PROTOCOL>(use.AgentHandle, controller, child, language))
                return name;
        }
        if (auto name = AskForName<EFI_COMPONENT_NAME_PROTOCOL>(use.AgentHandle, controller, child, "eng")) return name;
    }
    return std::nullopt;
}

EFI_UNICODE_COLLATION2_PROTOCOL* LocateUnicodeCollation() {
    auto* collation = Locate<EFI_UNICODE_COLLATION2_PROTOCOL>();
    return collation ? collation : Locate<EFI_UNICODE_COLLATION2_PROTOCOL>(kFirstUnicodeCollationGuid);
}

const EFI_HOB_UEFI_CAPSULE* FindNextCapsuleHob(const EFI_HOB_GENERIC_HEADER* hob) {
    while (hob && hob->HobType != EFI_HOB_TYPE_END_OF_HOB_LIST && hob->HobLength >= sizeof *hob) {
        hob = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(reinterpret_cast<const uint8_t*>(hob) + hob->HobLength);
        if (hob->HobType == EFI_HOB_TYPE_UEFI_CAPSULE && hob->HobLength >= sizeof(EFI_HOB_UEFI_CAPSULE)) {
            return reinterpret_cast<const EFI_HOB_UEFI_CAPSULE*>(hob);
        }
    }
    return nullptr;
}
