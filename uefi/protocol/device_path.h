// The device path protocol and the layouts of the nodes that this project reads or builds.
#pragma once

#include "uefi/types.h"

#pragma pack(push, 1)

struct EFI_DEVICE_PATH_PROTOCOL {
    static constexpr EFI_GUID kGuid = "09576E91-6D3F-11D2-8E39-00A0C969723B"_guid;

    uint8_t Type;
    uint8_t SubType;
    uint16_t Length;
};
static_assert(sizeof(EFI_DEVICE_PATH_PROTOCOL) == 4);

/// A node's type in the high byte and its subtype in the low byte.
enum class DeviceNodeKind : uint16_t {
    Pci = 0x0101,
    PcCard = 0x0102,
    MemoryMapped = 0x0103,
    HardwareVendor = 0x0104,
    Controller = 0x0105,
    Acpi = 0x0201,
    Atapi = 0x0301,
    Scsi = 0x0302,
    FibreChannel = 0x0303,
    Ieee1394 = 0x0304,
    Usb = 0x0305,
    I2o = 0x0306,
    InfiniBand = 0x0309,
    MessagingVendor = 0x030A,
    MacAddress = 0x030B,
    Ipv4 = 0x030C,
    Ipv6 = 0x030D,
    Uart = 0x030E,
    UsbClass = 0x030F,
    UsbWwid = 0x0310,
    LogicalUnit = 0x0311,
    Sata = 0x0312,
    Nvme = 0x0317,
    HardDrive = 0x0401,
    CdRom = 0x0402,
    MediaVendor = 0x0403,
    FilePath = 0x0404,
    MediaProtocol = 0x0405,
    FirmwareFile = 0x0406,
    FirmwareVolume = 0x0407,
    Bbs = 0x0501,
    EndInstance = 0x7F01,
    End = 0x7FFF,
};

constexpr uint8_t HARDWARE_DEVICE_PATH = 0x01;
constexpr uint8_t ACPI_DEVICE_PATH = 0x02;
constexpr uint8_t MESSAGING_DEVICE_PATH = 0x03;
constexpr uint8_t MEDIA_DEVICE_PATH = 0x04;
constexpr uint8_t BBS_DEVICE_PATH = 0x05;
constexpr uint8_t END_DEVICE_PATH_TYPE = 0x7F;

// What follows the header in a node of each kind.

struct PciNode {
    static constexpr auto kKind = DeviceNodeKind::Pci;
    uint8_t Function;
    uint8_t Device;
};

struct HardwareVendorNode {
    static constexpr auto kKind = DeviceNodeKind::HardwareVendor;
    EFI_GUID Guid;
};

struct AcpiNode {
    static constexpr auto kKind = DeviceNodeKind::Acpi;
    static constexpr uint32_t kPciRootHid = 0x0A0341D0;
    uint32_t HID;
    uint32_t UID;
};

struct AtapiNode {
    static constexpr auto kKind = DeviceNodeKind::Atapi;
    uint8_t PrimarySecondary;
    uint8_t SlaveMaster;
    uint16_t Lun;
};

struct ScsiNode {
    static constexpr auto kKind = DeviceNodeKind::Scsi;
    uint16_t Pun;
    uint16_t Lun;
};

struct UsbNode {
    static constexpr auto kKind = DeviceNodeKind::Usb;
    uint8_t ParentPortNumber;
    uint8_t InterfaceNumber;
};

struct MacAddressNode {
    static constexpr auto kKind = DeviceNodeKind::MacAddress;
    uint8_t MacAddress[32];
    uint8_t IfType;
};

struct UsbClassNode {
    static constexpr auto kKind = DeviceNodeKind::UsbClass;
    uint16_t VendorId;
    uint16_t ProductId;
    uint8_t DeviceClass;
    uint8_t DeviceSubClass;
    uint8_t DeviceProtocol;
};

struct SataNode {
    static constexpr auto kKind = DeviceNodeKind::Sata;
    uint16_t HBAPortNumber;
    uint16_t PortMultiplierPortNumber;
    uint16_t Lun;
};

struct HardDriveNode {
    static constexpr auto kKind = DeviceNodeKind::HardDrive;
    uint32_t PartitionNumber;
    uint64_t PartitionStart;
    uint64_t PartitionSize;
    uint8_t Signature[16];
    uint8_t MBRType;
    uint8_t SignatureType;
};
static_assert(sizeof(HardDriveNode) == 38);

struct CdRomNode {
    static constexpr auto kKind = DeviceNodeKind::CdRom;
    uint32_t BootEntry;
    uint64_t PartitionStart;
    uint64_t PartitionSize;
};

struct FirmwareFileNode {
    static constexpr auto kKind = DeviceNodeKind::FirmwareFile;
    EFI_GUID FvFileName;
};

/// Followed by an ASCII description.
struct BbsNode {
    static constexpr auto kKind = DeviceNodeKind::Bbs;
    uint16_t DeviceType;
    uint16_t StatusFlag;
};

#pragma pack(pop)
