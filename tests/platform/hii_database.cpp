// The HII Database and HII String protocols.
#include <algorithm>
#include <list>
#include <map>

#include "tests/platform/hii.h"
#include "tests/platform/internal.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/protocol/hii_database.h"
#include "uefi/protocol/hii_string.h"

namespace platform {
namespace {

using DatabaseSelf = const EFI_HII_DATABASE_PROTOCOL*;
using StringSelf = const EFI_HII_STRING_PROTOCOL*;
using Texts = std::map<EFI_STRING_ID, std::u16string>;

constexpr EFI_STRING_ID kLanguageNameId = 1;

Bytes EncodeStrings(std::string_view language, const Texts& texts) {
    EFI_HII_STRING_PACKAGE_HDR header{};
    header.HdrSize = header.StringInfoOffset = static_cast<uint32_t>(sizeof header + language.size() + 1);
    header.LanguageName = kLanguageNameId;
    ByteWriter body;
    body.Append(BytesOf(header).subspan(sizeof header.Header)).Ascii(language);
    int next = 1;
    for (const auto& [id, text] : texts) {
        if (id != next) body.U8(EFI_HII_SIBT_SKIP2).U16(static_cast<uint16_t>(id - next));
        body.U8(EFI_HII_SIBT_STRING_UCS2).Ucs2(text);
        next = id + 1;
    }
    return Package(EFI_HII_PACKAGE_STRINGS, body.U8(EFI_HII_SIBT_END).View());
}

// A string package is kept as its language and texts, any other as its bytes.
struct StoredPackage {
    uint8_t type;
    Bytes bytes{};
    std::string language{};
    Texts texts{};
    EFI_STRING_ID lastId = 0;

    bool HoldsStrings() const { return type == EFI_HII_PACKAGE_STRINGS; }
    Bytes Encode() const { return HoldsStrings() ? EncodeStrings(language, texts) : bytes; }
    bool Is(uint8_t wantedType, const EFI_GUID* guid) const {
        return type == wantedType && (!guid || ReadAt<EFI_GUID>(bytes, sizeof(EFI_HII_PACKAGE_HEADER)) == *guid);
    }
};

struct StoredList {
    EFI_HII_HANDLE handle;
    EFI_GUID guid;
    EFI_HANDLE driver;
    std::list<StoredPackage> packages{};
};

struct Watch {
    uint8_t type;
    std::optional<EFI_GUID> guid;
    EFI_HII_DATABASE_NOTIFY notify;
    EFI_HII_DATABASE_NOTIFY_TYPE change;
};

struct Database {
    std::list<StoredList> lists;
    std::list<Watch> watches;
    uintptr_t lastHandle = 0x200000;
    uint32_t testListCount = 0;
};

StoredList* FindList(EFI_HII_HANDLE handle) {
    auto& lists = Lasting<Database>().lists;
    const auto list = std::ranges::find(lists, handle, &StoredList::handle);
    return list == lists.end() ? nullptr : &*list;
}

std::optional<StoredPackage> DecodeStrings(ByteView bytes) {
    ByteReader in{bytes};
    const auto header = in.Read<EFI_HII_STRING_PACKAGE_HDR>();
    StoredPackage package{.type = EFI_HII_PACKAGE_STRINGS, .language = in.Ascii()};
    in.Seek(header.StringInfoOffset);
    while (const uint8_t block = in.U8()) {
        if (block == EFI_HII_SIBT_STRING_UCS2) {
            package.texts[++package.lastId] = in.Ucs2();
        } else if (block == EFI_HII_SIBT_DUPLICATE) {
            package.texts[++package.lastId] = package.texts[in.U16()];
        } else if (block == EFI_HII_SIBT_SKIP1 || block == EFI_HII_SIBT_SKIP2) {
            package.lastId += block == EFI_HII_SIBT_SKIP1 ? in.U8() : in.U16();
        } else {
            in.Fail();
        }
    }
    return in.Ok() ? std::optional{package} : std::nullopt;
}

std::optional<std::list<StoredPackage>> DecodeList(const EFI_HII_PACKAGE_LIST_HEADER* header) {
    ByteReader in{ViewBytes(header, header->PackageLength)};
    in.Skip(sizeof *header);
    std::list<StoredPackage> packages;
    for (;;) {
        const auto next = ByteReader{in}.Read<EFI_HII_PACKAGE_HEADER>();
        const ByteView bytes = in.Bytes(next.Length);
        if (bytes.size() < sizeof next) return std::nullopt;
        if (next.Type == EFI_HII_PACKAGE_END) return packages;
        const auto type = static_cast<uint8_t>(next.Type);
        const auto package =
            type == EFI_HII_PACKAGE_STRINGS ? DecodeStrings(bytes) : StoredPackage{type, ToBytes(bytes)};
        if (!package) return std::nullopt;
        packages.push_back(*package);
    }
}

// The package that a watcher is shown lasts only for the call.
void Announce(const StoredList& list, const StoredPackage& package, EFI_HII_DATABASE_NOTIFY_TYPE change) {
    for (const Watch& watch : std::list{Lasting<Database>().watches}) {
        const EFI_GUID* guid = watch.guid ? &*watch.guid : nullptr;
        if (watch.change != change || !package.Is(watch.type, guid)) continue;
        const Bytes bytes = package.Encode();
        watch.notify(watch.type, guid, reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(bytes.data()), list.handle,
                     change);
    }
}

void AddTo(StoredList& list, const std::list<StoredPackage>& packages, EFI_HII_DATABASE_NOTIFY_TYPE change) {
    for (const StoredPackage& package : packages) Announce(list, list.packages.emplace_back(package), change);
}

void RemoveType(StoredList& list, uint8_t type) {
    for (auto package = list.packages.begin(); package != list.packages.end();) {
        const bool goes = type == EFI_HII_PACKAGE_TYPE_ALL || package->type == type;
        if (goes) Announce(list, *package, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
        package = goes ? list.packages.erase(package) : std::next(package);
    }
}

EFI_STATUS NewPackageList(DatabaseSelf, const EFI_HII_PACKAGE_LIST_HEADER* header, EFI_HANDLE driver,
                          EFI_HII_HANDLE* handle) {
    Database& database = Lasting<Database>();
    auto packages = header && handle ? DecodeList(header) : std::nullopt;
    const auto isSame = [&](const StoredList& list) {
        return list.guid == header->PackageListGuid && list.driver == driver;
    };
    if (!packages || std::ranges::any_of(database.lists, isSame)) return EFI_INVALID_PARAMETER;
    if (const DevicePath path = DevicePath::Of(driver); !path.Empty()) {
        packages->push_back({EFI_HII_PACKAGE_DEVICE_PATH, Package(EFI_HII_PACKAGE_DEVICE_PATH, path.View())});
    }
    const auto newHandle = reinterpret_cast<EFI_HII_HANDLE>(database.lastHandle += sizeof(void*));
    AddTo(database.lists.emplace_back(newHandle, header->PackageListGuid, driver), *packages,
          EFI_HII_DATABASE_NOTIFY_NEW_PACK);
    *handle = newHandle;
    return EFI_SUCCESS;
}

EFI_STATUS RemovePackageList(DatabaseSelf, EFI_HII_HANDLE handle) {
    StoredList* list = FindList(handle);
    if (!list) return EFI_NOT_FOUND;
    RemoveType(*list, EFI_HII_PACKAGE_TYPE_ALL);
    Lasting<Database>().lists.remove_if([handle](const StoredList& other) { return other.handle == handle; });
    return EFI_SUCCESS;
}

EFI_STATUS UpdatePackageList(DatabaseSelf, EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* header) {
    const auto packages = header ? DecodeList(header) : std::nullopt;
    if (!packages) return EFI_INVALID_PARAMETER;
    StoredList* list = FindList(handle);
    if (!list) return EFI_NOT_FOUND;
    for (const StoredPackage& package : *packages) RemoveType(*list, package.type);
    AddTo(*list, *packages, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
    return EFI_SUCCESS;
}

EFI_STATUS ListPackageLists(DatabaseSelf, uint8_t type, const EFI_GUID* guid, size_t* size, EFI_HII_HANDLE* handles) {
    if ((type == EFI_HII_PACKAGE_TYPE_GUID) != (guid != nullptr)) return EFI_INVALID_PARAMETER;
    std::vector<EFI_HII_HANDLE> found;
    const auto isWanted = [&](const StoredPackage& package) { return package.Is(type, guid); };
    for (const StoredList& list : Lasting<Database>().lists) {
        if (type == EFI_HII_PACKAGE_TYPE_ALL || std::ranges::any_of(list.packages, isWanted))
            found.push_back(list.handle);
    }
    return found.empty() ? EFI_NOT_FOUND : CopyOut(BytesOfElements(found), size, handles);
}

EFI_STATUS ExportPackageLists(DatabaseSelf, EFI_HII_HANDLE handle, size_t* size, EFI_HII_PACKAGE_LIST_HEADER* buffer) {
    if (handle && !FindList(handle)) return EFI_NOT_FOUND;
    ByteWriter exported;
    for (const StoredList& list : Lasting<Database>().lists) {
        if (handle && list.handle != handle) continue;
        std::vector<Bytes> packages;
        for (const StoredPackage& package : list.packages) packages.push_back(package.Encode());
        exported.Append(PackageList(list.guid, packages));
    }
    return CopyOut(exported.View(), size, buffer);
}

EFI_STATUS RegisterPackageNotify(DatabaseSelf, uint8_t type, const EFI_GUID* guid, EFI_HII_DATABASE_NOTIFY notify,
                                 EFI_HII_DATABASE_NOTIFY_TYPE change, EFI_HANDLE* handle) {
    if (!handle || (type == EFI_HII_PACKAGE_TYPE_GUID) != (guid != nullptr)) return EFI_INVALID_PARAMETER;
    *handle =
        &Lasting<Database>().watches.emplace_back(type, guid ? std::optional{*guid} : std::nullopt, notify, change);
    return EFI_SUCCESS;
}

EFI_STATUS UnregisterPackageNotify(DatabaseSelf, EFI_HANDLE handle) {
    const auto isIt = [handle](const Watch& watch) { return &watch == handle; };
    return Lasting<Database>().watches.remove_if(isIt) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS GetPackageListHandle(DatabaseSelf, EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
    const StoredList* list = FindList(handle);
    if (!list || !driver) return EFI_INVALID_PARAMETER;
    *driver = list->driver;
    return EFI_SUCCESS;
}

StoredPackage* FindLanguage(StoredList& list, const char* language) {
    for (StoredPackage& package : list.packages) {
        if (package.HoldsStrings() && package.language == language) return &package;
    }
    return nullptr;
}

EFI_STRING_ID LastStringId(const StoredList& list) {
    EFI_STRING_ID last = 0;
    for (const StoredPackage& package : list.packages) last = std::max(last, package.lastId);
    return last;
}

EFI_STATUS NewString(StringSelf, EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language,
                     const char16_t* languageName, const char16_t* text, const EFI_FONT_INFO*) {
    if (!handle || !id || !language || !text) return EFI_INVALID_PARAMETER;
    StoredList* list = FindList(handle);
    if (!list) return EFI_NOT_FOUND;
    if (!FindLanguage(*list, language)) {
        const Texts name{{kLanguageNameId, std::u16string{TextView(languageName)}}};
        list->packages.push_back({EFI_HII_PACKAGE_STRINGS, {}, language, name, kLanguageNameId});
    }
    if (LastStringId(*list) == UINT16_MAX) return EFI_OUT_OF_RESOURCES;
    *id = LastStringId(*list) + 1;
    // The other languages get an empty text under the new id.
    for (StoredPackage& package : list->packages) {
        if (package.HoldsStrings()) package.texts[package.lastId = *id] = package.language == language ? text : u"";
    }
    return EFI_SUCCESS;
}

EFI_STATUS GetString(StringSelf, const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text,
                     size_t* size, EFI_FONT_INFO** font) {
    if (!handle || !id || !language || !size || (*size && !text)) return EFI_INVALID_PARAMETER;
    StoredList* list = FindList(handle);
    if (!list) return EFI_NOT_FOUND;
    if (font) *font = nullptr;
    const auto hasId = [id](const StoredPackage& package) { return package.texts.contains(id); };
    const StoredPackage* package = FindLanguage(*list, language);
    if (package && hasId(*package)) return CopyOut(BytesWithTerminator(package->texts.at(id)), size, text);
    return std::ranges::any_of(list->packages, hasId) ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
}

EFI_STATUS SetString(StringSelf, EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language, const char16_t* text,
                     const EFI_FONT_INFO*) {
    if (!handle || !id || !language || !text) return EFI_INVALID_PARAMETER;
    StoredList* list = FindList(handle);
    StoredPackage* package = list ? FindLanguage(*list, language) : nullptr;
    if (!package || id > package->lastId) return EFI_NOT_FOUND;
    package->texts[id] = text;
    return EFI_SUCCESS;
}

EFI_STATUS GetLanguages(StringSelf, EFI_HII_HANDLE handle, char* languages, size_t* size) {
    const StoredList* list = FindList(handle);
    if (!list) return handle ? EFI_NOT_FOUND : EFI_INVALID_PARAMETER;
    std::string all;
    for (const StoredPackage& package : list->packages) {
        if (package.HoldsStrings()) all += (all.empty() ? "" : ";") + package.language;
    }
    return all.empty() ? EFI_NOT_FOUND : CopyOut(BytesWithTerminator(all), size, languages);
}

EFI_STATUS GetSecondaryLanguages(StringSelf, EFI_HII_HANDLE handle, const char* primary, char* languages,
                                 size_t* size) {
    StoredList* list = FindList(handle);
    if (!list) return EFI_NOT_FOUND;
    return FindLanguage(*list, primary) ? CopyOut(BytesOf('\0'), size, languages) : EFI_INVALID_LANGUAGE;
}

}  // namespace

Bytes StringPackage(std::string_view language, const std::vector<std::u16string>& texts) {
    Texts numbered;
    for (size_t i = 0; i < texts.size(); ++i) numbered[static_cast<EFI_STRING_ID>(i + 1)] = texts[i];
    return EncodeStrings(language, numbered);
}

Bytes Package(uint8_t type, ByteView body) {
    const EFI_HII_PACKAGE_HEADER header{static_cast<uint32_t>(sizeof header + body.size()), type};
    return ByteWriter{}.Write(header).Append(body).Take();
}

Bytes PackageList(const EFI_GUID& guid, const std::vector<Bytes>& packages) {
    ByteWriter body;
    for (const Bytes& package : packages) body.Append(package);
    body.Append(Package(EFI_HII_PACKAGE_END, {}));
    const EFI_HII_PACKAGE_LIST_HEADER header{guid, static_cast<uint32_t>(sizeof header + body.Size())};
    return ByteWriter{}.Write(header).Append(body.View()).Take();
}

EFI_HII_HANDLE AddPackages(const std::vector<Bytes>& packages, EFI_HANDLE driver) {
    const Bytes list = PackageList({++Lasting<Database>().testListCount, 0, 0, {}}, packages);
    EFI_HII_HANDLE handle = nullptr;
    if (NewPackageList(nullptr, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()), driver, &handle)) {
        Violation("the test's packages are malformed");
    }
    return handle;
}

std::vector<ByteView> FormPackages() {
    std::vector<ByteView> forms;
    for (const StoredList& list : Lasting<Database>().lists) {
        for (const StoredPackage& package : list.packages) {
            if (package.type == EFI_HII_PACKAGE_FORMS) forms.emplace_back(package.bytes);
        }
    }
    return forms;
}

void SetUpHiiDatabase() {
    InstallOnNewHandle(Lasting<EFI_HII_DATABASE_PROTOCOL>() = {NewPackageList, RemovePackageList, UpdatePackageList,
                                                               ListPackageLists, ExportPackageLists,
                                                               RegisterPackageNotify, UnregisterPackageNotify, nullptr,
                                                               nullptr, nullptr, GetPackageListHandle});
    InstallOnNewHandle(
        Lasting<EFI_HII_STRING_PROTOCOL>() = {NewString, GetString, SetString, GetLanguages, GetSecondaryLanguages});
}

}  // namespace platform
