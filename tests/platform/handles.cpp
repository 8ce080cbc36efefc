// The handle database: protocols, who has them open, and notifications of their arrival.
#include <algorithm>
#include <cstdarg>
#include <list>

#include "tests/platform/internal.h"
#include "uefi/base/event.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"

namespace platform {
namespace {

// One protocol on one handle. Serials grow with each installation and are not reused, which is how
// a registration tells new arrivals from old ones. The open records in users go away with the
// entry.
struct Installation {
    EFI_HANDLE handle;
    EFI_GUID guid;
    void* interface;
    uint64_t serial;
    std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> users{};
};

struct Registration {
    EFI_GUID guid;
    EFI_EVENT event;
    // Serials start at 1, so a protocol installed before the registration counts as an arrival
    // too.
    uint64_t lastSerialSeen = 0;
};

// Lists keep their elements in place while others come and go. That matters because addresses are
// handed out: a Registration's is the notify key, and ProtocolsPerHandle returns pointers to the
// guid of an Installation.
struct Database {
    std::list<Installation> installations;  // Oldest first.
    std::list<Registration> registrations;
    std::list<DevicePath> paths;
    std::vector<EFI_HANDLE> handles;
    uintptr_t lastHandle = 0x10000;
    uint64_t lastSerial = 0;
};

Installation* Find(EFI_HANDLE handle, const EFI_GUID& guid) {
    for (Installation& entry : Lasting<Database>().installations) {
        if (entry.handle == handle && entry.guid == guid) return &entry;
    }
    return nullptr;
}

// Gives the oldest unseen entry, as installations are appended with rising serials.
Installation* NextArrival(void* key) {
    const auto& registration = *static_cast<Registration*>(key);
    for (Installation& entry : Lasting<Database>().installations) {
        if (entry.guid == registration.guid && entry.serial > registration.lastSerialSeen) return &entry;
    }
    return nullptr;
}

// Looks the arrival up again, so call it after NextArrival has found one and before the database
// changes.
void PassArrival(void* key) { static_cast<Registration*>(key)->lastSerialSeen = NextArrival(key)->serial; }

void Add(EFI_HANDLE handle, const EFI_GUID& guid, void* interface) {
    Database& database = Lasting<Database>();
    // The entry goes in before the events are signalled, so that a notified function can find it.
    database.installations.push_back({handle, guid, interface, ++database.lastSerial});
    // Notify functions wait until the level drops again. Running one in mid-loop could let it
    // change the list of registrations being walked.
    const RaisedTpl untilAllAreSignalled{TPL_HIGH_LEVEL};
    for (const Registration& registration : database.registrations) {
        if (registration.guid == guid) gBS->SignalEvent(registration.event);
    }
}

void Remove(const Installation* entry) {
    Lasting<Database>().installations.remove_if([entry](const Installation& other) { return &other == entry; });
}

template <typename Element>
EFI_STATUS ReturnArray(const std::vector<Element>& elements, Element** array, size_t* count) {
    *array = reinterpret_cast<Element*>(PoolCopy(BytesOfElements(elements)).Release());
    *count = *array ? elements.size() : 0;
    return *array ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS InstallProtocolInterface(EFI_HANDLE* handle, const EFI_GUID* guid, EFI_INTERFACE_TYPE, void* interface) {
    if (!handle || !guid) return EFI_INVALID_PARAMETER;
    if (*handle && (!IsHandle(*handle) || Find(*handle, *guid))) return EFI_INVALID_PARAMETER;
    if (!*handle) {
        Database& database = Lasting<Database>();
        *handle = reinterpret_cast<EFI_HANDLE>(database.lastHandle += sizeof(void*));
        // The handle must be known before Add signals anyone, since the services check it with
        // IsHandle.
        database.handles.push_back(*handle);
    }
    Add(*handle, *guid, interface);
    return EFI_SUCCESS;
}

EFI_STATUS UninstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid, void* interface) {
    if (!guid || !IsHandle(handle)) return EFI_INVALID_PARAMETER;
    const Installation* entry = Find(handle, *guid);
    if (!entry || entry->interface != interface) return EFI_NOT_FOUND;
    Remove(entry);
    // Taking off the last protocol also ends the handle.
    if (std::ranges::count(Lasting<Database>().installations, handle, &Installation::handle) == 0) RemoveHandle(handle);
    return EFI_SUCCESS;
}

EFI_STATUS ReinstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid, void* old, void* replacement) {
    if (!guid || !IsHandle(handle)) return EFI_INVALID_PARAMETER;
    const Installation* entry = Find(handle, *guid);
    if (!entry || entry->interface != old) return EFI_NOT_FOUND;
    // Removing the entry and adding a new one, not swapping the pointer, gives it a new serial and
    // signals the registrations. UninstallProtocolInterface would not do here, as it drops a
    // handle whose sole protocol this is.
    Remove(entry);
    Add(handle, *guid, replacement);
    return EFI_SUCCESS;
}

using ProtocolList = std::vector<std::pair<const EFI_GUID*, void*>>;

// Reads pairs up to a null GUID, after which no interface is read. The caller may do nothing more
// with its va_list than va_end.
ProtocolList ReadProtocolList(va_list arguments) {
    ProtocolList list;
    while (const auto* guid = va_arg(arguments, const EFI_GUID*)) list.emplace_back(guid, va_arg(arguments, void*));
    return list;
}

bool IsPathInUse(const void* interface) {
    const auto path = DevicePath::From(static_cast<const EFI_DEVICE_PATH_PROTOCOL*>(interface));
    // A match on a leading part, such as a parent device, leaves nodes over and does not count; an
    // empty remainder means that a handle already has this very path.
    const auto match = path.LocateDevice(EFI_DEVICE_PATH_PROTOCOL::kGuid);
    return match && match->remaining.Empty();
}

EFI_STATUS InstallMultipleProtocolInterfaces(EFI_HANDLE* handle, ...) {
    va_list arguments;
    va_start(arguments, handle);
    const ProtocolList list = ReadProtocolList(arguments);
    va_end(arguments);
    if (!handle || (*handle && !IsHandle(*handle))) return EFI_INVALID_PARAMETER;
    // The whole list is checked before the first installation, so a refusal leaves nothing to
    // undo. A new handle is still null here, and Find matches nothing for it.
    for (const auto& [guid, interface] : list) {
        if (*guid == EFI_DEVICE_PATH_PROTOCOL::kGuid && IsPathInUse(interface)) return EFI_ALREADY_STARTED;
        if (Find(*handle, *guid)) return EFI_INVALID_PARAMETER;
    }
    // Add drops back to this level and not below it, so callbacks wait until the whole list is in
    // place, and a function notified of the first protocol also finds the others.
    const RaisedTpl untilAllAreInstalled{TPL_NOTIFY};
    for (const auto& [guid, interface] : list) Install(*handle, *guid, interface);
    return EFI_SUCCESS;
}

EFI_STATUS UninstallMultipleProtocolInterfaces(EFI_HANDLE handle, ...) {
    va_list arguments;
    va_start(arguments, handle);
    const ProtocolList list = ReadProtocolList(arguments);
    va_end(arguments);
    for (const auto& [guid, interface] : list) {
        const Installation* entry = Find(handle, *guid);
        if (!entry || entry->interface != interface) return EFI_INVALID_PARAMETER;
    }
    for (const auto& [guid, interface] : list) UninstallProtocolInterface(handle, guid, interface);
    return EFI_SUCCESS;
}

EFI_STATUS OpenProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** interface, EFI_HANDLE agent,
                        EFI_HANDLE controller, uint32_t attributes) {
    constexpr uint32_t kClaims = EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE;
    const bool testOnly = attributes == EFI_OPEN_PROTOCOL_TEST_PROTOCOL;
    if (!guid || (!interface && !testOnly) || !IsHandle(handle)) return EFI_INVALID_PARAMETER;
    if (attributes & (kClaims | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) && !IsHandle(agent))
        return EFI_INVALID_PARAMETER;
    Installation* entry = Find(handle, *guid);
    // Filled in before the claims are checked, so the caller gets the interface even with
    // EFI_ALREADY_STARTED or EFI_ACCESS_DENIED.
    if (!testOnly) *interface = entry ? entry->interface : nullptr;
    if (!entry) return EFI_UNSUPPORTED;
    for (const auto& user : entry->users) {
        // A conflict takes a claim on both sides. If one agent holds the protocol by driver, its
        // second such open is already started and another agent's is denied, while that other
        // agent may still open it without a claim.
        if (!(attributes & kClaims) || !(user.Attributes & kClaims)) continue;
        return user.AgentHandle == agent ? EFI_ALREADY_STARTED : EFI_ACCESS_DENIED;
    }
    // Each open adds a record of its own with a count of 1. One without an agent, as from
    // HandleProtocol, leaves no record to close.
    if (agent && !testOnly) entry->users.push_back({agent, controller, attributes, 1});
    return EFI_SUCCESS;
}

EFI_STATUS CloseProtocol(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE agent, EFI_HANDLE controller) {
    if (!guid || !IsHandle(handle) || !IsHandle(agent)) return EFI_INVALID_PARAMETER;
    Installation* entry = Find(handle, *guid);
    const auto isCaller = [&](const auto& user) {
        return user.AgentHandle == agent && user.ControllerHandle == controller;
    };
    // One close removes every record of the agent and controller pair, however many opens made
    // them.
    return entry && std::erase_if(entry->users, isCaller) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID* guid, EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** users,
                                   size_t* count) {
    const Installation* entry = Find(handle, *guid);
    return entry ? ReturnArray(entry->users, users, count) : EFI_NOT_FOUND;
}

EFI_STATUS ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** guids, size_t* count) {
    if (!IsHandle(handle) || !guids || !count) return EFI_INVALID_PARAMETER;
    std::vector<EFI_GUID*> found;
    // The array is a copy, but its pointers lead into the database and hold until the protocol is
    // uninstalled.
    for (Installation& entry : Lasting<Database>().installations) {
        if (entry.handle == handle) found.push_back(&entry.guid);
    }
    return ReturnArray(found, guids, count);
}

// The key matters for ByRegisterNotify, which gives one handle at most, and the guid for a search
// by protocol; AllHandles uses neither.
std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key) {
    if (type == AllHandles) return Lasting<Database>().handles;
    std::vector<EFI_HANDLE> found;
    if (type == ByRegisterNotify) {
        if (const Installation* entry = NextArrival(key)) found.push_back(entry->handle);
        return found;
    }
    for (const Installation& entry : Lasting<Database>().installations) {
        if (entry.guid == *guid) found.push_back(entry.handle);
    }
    return found;
}

EFI_STATUS LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key, size_t* size,
                        EFI_HANDLE* buffer) {
    const auto found = Search(type, guid, key);
    if (found.empty()) return EFI_NOT_FOUND;
    const EFI_STATUS status = CopyOut(BytesOfElements(found), size, buffer);
    // A call that just asks for the size must not use up the arrival, or the second call would
    // miss it.
    if (status == EFI_SUCCESS && type == ByRegisterNotify) PassArrival(key);
    return status;
}

EFI_STATUS LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid, void* key, size_t* count,
                              EFI_HANDLE** buffer) {
    *count = 0;
    *buffer = nullptr;
    const auto found = Search(type, guid, key);
    if (found.empty()) return EFI_NOT_FOUND;
    if (type == ByRegisterNotify) PassArrival(key);
    return ReturnArray(found, buffer, count);
}

EFI_STATUS LocateProtocol(const EFI_GUID* guid, void* key, void** interface) {
    if (!guid || !interface) return EFI_INVALID_PARAMETER;
    auto& installations = Lasting<Database>().installations;
    const auto first = std::ranges::find(installations, *guid, &Installation::guid);
    // With a key, the registration's GUID decides and not the one passed in.
    const Installation* entry = key ? NextArrival(key) : first == installations.end() ? nullptr : &*first;
    *interface = entry ? entry->interface : nullptr;
    if (entry && key) PassArrival(key);
    return entry ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS LocateDevicePath(const EFI_GUID* guid, const EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* device) {
    if (!guid || !path || !*path || !device) return EFI_INVALID_PARAMETER;
    const auto wanted = DevicePath::From(*path);
    std::optional<size_t> longest;
    for (EFI_HANDLE handle : Search(ByProtocol, guid, nullptr)) {
        if (!Find(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) continue;
        const auto own = DevicePath::Of(handle);
        const size_t size = own.View().size() - sizeof(EFI_DEVICE_PATH_PROTOCOL);
        // An empty optional compares below every number, so the first match is taken whatever its
        // size; later ones must be longer.
        if (!wanted.StartsWith(own) || size <= longest) continue;
        longest = size;
        *device = handle;
    }
    // The path then moves past the matched part: a device path of 22 bytes with its 4-byte end
    // node moves it by 18. If nothing matched, it stays where it was.
    if (!longest) return EFI_NOT_FOUND;
    *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(reinterpret_cast<const uint8_t*>(*path) + *longest);
    return EFI_SUCCESS;
}

EFI_STATUS RegisterProtocolNotify(const EFI_GUID* guid, EFI_EVENT event, void** key) {
    if (!guid || !event || !key) return EFI_INVALID_PARAMETER;
    *key = &Lasting<Database>().registrations.emplace_back(*guid, event);
    return EFI_SUCCESS;
}

}  // namespace

bool IsHandle(EFI_HANDLE handle) { return std::ranges::count(Lasting<Database>().handles, handle) != 0; }

void RemoveHandle(EFI_HANDLE handle) {
    Lasting<Database>().installations.remove_if([handle](const Installation& entry) { return entry.handle == handle; });
    std::erase(Lasting<Database>().handles, handle);
}

// Needed before an event is gone, as Add would signal it otherwise. The keys given out for it
// become invalid.
void ForgetNotifyRegistrations(EFI_EVENT event) {
    Lasting<Database>().registrations.remove_if([event](const Registration& entry) { return entry.event == event; });
}

// The database stores pointers, so the path is copied to a list that nothing removes from; the
// caller's may be a temporary.
void InstallDevicePath(EFI_HANDLE& handle, const DevicePath& path) {
    const DevicePath& copy = Lasting<Database>().paths.emplace_back(path);
    Install(handle, *const_cast<EFI_DEVICE_PATH_PROTOCOL*>(copy.Get()));
}

void SetUpHandles() {
    gBS->InstallProtocolInterface = InstallProtocolInterface;
    gBS->UninstallProtocolInterface = UninstallProtocolInterface;
    gBS->ReinstallProtocolInterface = ReinstallProtocolInterface;
    gBS->InstallMultipleProtocolInterfaces = InstallMultipleProtocolInterfaces;
    gBS->UninstallMultipleProtocolInterfaces = UninstallMultipleProtocolInterfaces;
    // With no agent and no claim, the open leaves no record and cannot clash with a driver's.
    gBS->HandleProtocol = [](EFI_HANDLE handle, const EFI_GUID* guid, void** interface) {
        return OpenProtocol(handle, guid, interface, nullptr, nullptr, EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL);
    };
    gBS->OpenProtocol = OpenProtocol;
    gBS->CloseProtocol = CloseProtocol;
    gBS->OpenProtocolInformation = OpenProtocolInformation;
    gBS->ProtocolsPerHandle = ProtocolsPerHandle;
    gBS->LocateHandle = LocateHandle;
    gBS->LocateHandleBuffer = LocateHandleBuffer;
    gBS->LocateProtocol = LocateProtocol;
    gBS->LocateDevicePath = LocateDevicePath;
    gBS->RegisterProtocolNotify = RegisterProtocolNotify;
    // Devices arrive with their drivers connected, so there is never one left to start.
    gBS->ConnectController = [](EFI_HANDLE handle, EFI_HANDLE*, const EFI_DEVICE_PATH_PROTOCOL*, bool) {
        return IsHandle(handle) ? EFI_NOT_FOUND : EFI_INVALID_PARAMETER;
    };
    gBS->DisconnectController = [](EFI_HANDLE handle, EFI_HANDLE, EFI_HANDLE) {
        return IsHandle(handle) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
    };
}

}  // namespace platform
