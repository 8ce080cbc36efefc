// The UEFI system table with its boot and runtime services, and the image's own pointers to them.
#pragma once

#include "uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;
struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL;
struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

struct EFI_TABLE_HEADER {
    uint64_t Signature;
    uint32_t Revision;
    uint32_t HeaderSize;
    uint32_t CRC32;
    uint32_t Reserved;
};

constexpr EFI_TPL TPL_APPLICATION = 4;
constexpr EFI_TPL TPL_CALLBACK = 8;
constexpr EFI_TPL TPL_NOTIFY = 16;
constexpr EFI_TPL TPL_HIGH_LEVEL = 31;

constexpr uint32_t EVT_TIMER = 0x80000000;
constexpr uint32_t EVT_NOTIFY_WAIT = 0x00000100;
constexpr uint32_t EVT_NOTIFY_SIGNAL = 0x00000200;

constexpr EFI_GUID EFI_EVENT_GROUP_READY_TO_BOOT = "7CE88FB3-4BD7-4679-87A8-A8D8DEE50D2B"_guid;
constexpr EFI_GUID EFI_EVENT_GROUP_EXIT_BOOT_SERVICES = "27ABF055-B1B8-4C26-8048-748F37BAA2DF"_guid;

constexpr uint32_t EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL = 0x01;
constexpr uint32_t EFI_OPEN_PROTOCOL_GET_PROTOCOL = 0x02;
constexpr uint32_t EFI_OPEN_PROTOCOL_TEST_PROTOCOL = 0x04;
constexpr uint32_t EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER = 0x08;
constexpr uint32_t EFI_OPEN_PROTOCOL_BY_DRIVER = 0x10;
constexpr uint32_t EFI_OPEN_PROTOCOL_EXCLUSIVE = 0x20;

constexpr size_t EFI_PAGE_SIZE = 4096;

enum EFI_ALLOCATE_TYPE : uint32_t { AllocateAnyPages, AllocateMaxAddress, AllocateAddress };
enum EFI_MEMORY_TYPE : uint32_t {
    EfiReservedMemoryType,
    EfiLoaderCode,
    EfiLoaderData,
    EfiBootServicesCode,
    EfiBootServicesData,
    EfiRuntimeServicesCode,
    EfiRuntimeServicesData,
    EfiConventionalMemory,
    EfiUnusableMemory,
    EfiACPIReclaimMemory,
    EfiACPIMemoryNVS,
    EfiMemoryMappedIO,
};
enum EFI_TIMER_DELAY : uint32_t { TimerCancel, TimerPeriodic, TimerRelative };
enum EFI_INTERFACE_TYPE : uint32_t { EFI_NATIVE_INTERFACE };
enum EFI_LOCATE_SEARCH_TYPE : uint32_t { AllHandles, ByRegisterNotify, ByProtocol };
enum EFI_RESET_TYPE : uint32_t { EfiResetCold, EfiResetWarm, EfiResetShutdown };

using EFI_EVENT_NOTIFY = void (*)(EFI_EVENT event, void* context);

struct EFI_MEMORY_DESCRIPTOR {
    uint32_t Type;
    EFI_PHYSICAL_ADDRESS PhysicalStart;
    uint64_t VirtualStart;
    uint64_t NumberOfPages;
    uint64_t Attribute;
};

struct EFI_OPEN_PROTOCOL_INFORMATION_ENTRY {
    EFI_HANDLE AgentHandle;
    EFI_HANDLE ControllerHandle;
    uint32_t Attributes;
    uint32_t OpenCount;
};

struct EFI_BOOT_SERVICES {
    EFI_TABLE_HEADER Hdr;
    EFI_TPL (*RaiseTPL)(EFI_TPL newTpl);
    void (*RestoreTPL)(EFI_TPL oldTpl);
    EFI_STATUS (*AllocatePages)(EFI_ALLOCATE_TYPE, EFI_MEMORY_TYPE, size_t pages, EFI_PHYSICAL_ADDRESS* memory);
    EFI_STATUS (*FreePages)(EFI_PHYSICAL_ADDRESS memory, size_t pages);
    EFI_STATUS (*GetMemoryMap)(size_t* size, EFI_MEMORY_DESCRIPTOR*, size_t* key, size_t* stride, uint32_t* version);
    EFI_STATUS (*AllocatePool)(EFI_MEMORY_TYPE type, size_t size, void** buffer);
    EFI_STATUS (*FreePool)(void* buffer);
    EFI_STATUS (*CreateEvent)(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event);
    EFI_STATUS (*SetTimer)(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t triggerTime);
    EFI_STATUS (*WaitForEvent)(size_t count, EFI_EVENT* events, size_t* index);
    EFI_STATUS (*SignalEvent)(EFI_EVENT event);
    EFI_STATUS (*CloseEvent)(EFI_EVENT event);
    EFI_STATUS (*CheckEvent)(EFI_EVENT event);
    EFI_STATUS (*InstallProtocolInterface)(EFI_HANDLE* handle, const EFI_GUID*, EFI_INTERFACE_TYPE, void* interface);
    EFI_STATUS (*ReinstallProtocolInterface)(EFI_HANDLE, const EFI_GUID*, void* oldInterface, void* newInterface);
    EFI_STATUS (*UninstallProtocolInterface)(EFI_HANDLE handle, const EFI_GUID* protocol, void* interface);
    EFI_STATUS (*HandleProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface);
    void* Reserved;
    EFI_STATUS (*RegisterProtocolNotify)(const EFI_GUID* protocol, EFI_EVENT event, void** registration);
    EFI_STATUS (*LocateHandle)(EFI_LOCATE_SEARCH_TYPE, const EFI_GUID*, void* key, size_t* size, EFI_HANDLE* buffer);
    EFI_STATUS (*LocateDevicePath)(const EFI_GUID*, const EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* device);
    EFI_STATUS (*InstallConfigurationTable)(const EFI_GUID* guid, void* table);
    EFI_STATUS(*LoadImage)
    (bool bootPolicy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path, const void* source, size_t sourceSize,
     EFI_HANDLE* image);
    EFI_STATUS (*StartImage)(EFI_HANDLE image, size_t* exitDataSize, char16_t** exitData);
    EFI_STATUS (*Exit)(EFI_HANDLE image, EFI_STATUS status, size_t exitDataSize, char16_t* exitData);
    EFI_STATUS (*UnloadImage)(EFI_HANDLE image);
    EFI_STATUS (*ExitBootServices)(EFI_HANDLE image, size_t mapKey);
    EFI_STATUS (*GetNextMonotonicCount)(uint64_t* count);
    EFI_STATUS (*Stall)(size_t microseconds);
    EFI_STATUS (*SetWatchdogTimer)(size_t seconds, uint64_t code, size_t dataSize, const char16_t* data);
    EFI_STATUS(*ConnectController)
    (EFI_HANDLE controller, EFI_HANDLE* drivers, const EFI_DEVICE_PATH_PROTOCOL* remaining, bool recursive);
    EFI_STATUS (*DisconnectController)(EFI_HANDLE controller, EFI_HANDLE driver, EFI_HANDLE child);
    EFI_STATUS(*OpenProtocol)
    (EFI_HANDLE handle, const EFI_GUID* protocol, void** interface, EFI_HANDLE agent, EFI_HANDLE controller,
     uint32_t attributes);
    EFI_STATUS (*CloseProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent, EFI_HANDLE controller);
    EFI_STATUS(*OpenProtocolInformation)
    (EFI_HANDLE handle, const EFI_GUID* protocol, EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, size_t* count);
    EFI_STATUS (*ProtocolsPerHandle)(EFI_HANDLE handle, EFI_GUID*** protocols, size_t* count);
    EFI_STATUS (*LocateHandleBuffer)(EFI_LOCATE_SEARCH_TYPE, const EFI_GUID*, void* key, size_t* count, EFI_HANDLE**);
    EFI_STATUS (*LocateProtocol)(const EFI_GUID* protocol, void* registration, void** interface);
    EFI_STATUS (*InstallMultipleProtocolInterfaces)(EFI_HANDLE* handle, ...);
    EFI_STATUS (*UninstallMultipleProtocolInterfaces)(EFI_HANDLE handle, ...);
    EFI_STATUS (*CalculateCrc32)(const void* data, size_t size, uint32_t* crc);
    void (*CopyMem)(void* destination, const void* source, size_t size);
    void (*SetMem)(void* buffer, size_t size, uint8_t value);
    EFI_STATUS(*CreateEventEx)
    (uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, const EFI_GUID* group, EFI_EVENT* event);
};
static_assert(sizeof(EFI_BOOT_SERVICES) == 376);
static_assert(offsetof(EFI_BOOT_SERVICES, LocateProtocol) == 320);

constexpr EFI_GUID EFI_GLOBAL_VARIABLE = "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"_guid;

constexpr uint32_t EFI_VARIABLE_NON_VOLATILE = 0x01;
constexpr uint32_t EFI_VARIABLE_BOOTSERVICE_ACCESS = 0x02;
constexpr uint32_t EFI_VARIABLE_RUNTIME_ACCESS = 0x04;
constexpr uint32_t EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS = 0x20;
constexpr uint32_t EFI_VARIABLE_APPEND_WRITE = 0x40;

struct EFI_RUNTIME_SERVICES {
    EFI_TABLE_HEADER Hdr;
    EFI_STATUS (*GetTime)(EFI_TIME* time, void* capabilities);
    EFI_STATUS (*SetTime)(const EFI_TIME* time);
    EFI_STATUS (*GetWakeupTime)(bool* enabled, bool* pending, EFI_TIME* time);
    EFI_STATUS (*SetWakeupTime)(bool enable, const EFI_TIME* time);
    void* SetVirtualAddressMap;
    void* ConvertPointer;
    EFI_STATUS (*GetVariable)(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* size, void*);
    EFI_STATUS (*GetNextVariableName)(size_t* nameSize, char16_t* name, EFI_GUID* guid);
    EFI_STATUS (*SetVariable)(const char16_t* name, const EFI_GUID*, uint32_t attributes, size_t size, const void*);
    void* GetNextHighMonotonicCount;
    void (*ResetSystem)(EFI_RESET_TYPE type, EFI_STATUS status, size_t dataSize, const void* data);
    void* UpdateCapsule;
    void* QueryCapsuleCapabilities;
    void* QueryVariableInfo;
};
static_assert(sizeof(EFI_RUNTIME_SERVICES) == 136);

struct EFI_CONFIGURATION_TABLE {
    EFI_GUID VendorGuid;
    void* VendorTable;
};

struct EFI_SYSTEM_TABLE {
    EFI_TABLE_HEADER Hdr;
    const char16_t* FirmwareVendor;
    uint32_t FirmwareRevision;
    EFI_HANDLE ConsoleInHandle;
    EFI_SIMPLE_TEXT_INPUT_PROTOCOL* ConIn;
    EFI_HANDLE ConsoleOutHandle;
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut;
    EFI_HANDLE StandardErrorHandle;
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* StdErr;
    EFI_RUNTIME_SERVICES* RuntimeServices;
    EFI_BOOT_SERVICES* BootServices;
    size_t NumberOfTableEntries;
    EFI_CONFIGURATION_TABLE* ConfigurationTable;
};
static_assert(sizeof(EFI_SYSTEM_TABLE) == 120);

extern EFI_SYSTEM_TABLE* gST;
extern EFI_BOOT_SERVICES* gBS;
extern EFI_RUNTIME_SERVICES* gRT;

/// Sets the three pointers above; the first thing that an image does.
void UseSystemTable(EFI_SYSTEM_TABLE* table);

/// The setup driver's own image, from its entry on.
extern EFI_HANDLE gImageHandle;

/// The vendor table under the GUID, or null.
void* FindConfigurationTable(const EFI_GUID& guid);

/// Recomputes the checksum of a service table after one of its members was replaced.
void UpdateTableCrc(EFI_TABLE_HEADER& header);
