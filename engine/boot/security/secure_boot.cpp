#include "engine/boot/security/secure_boot.h"

#include <algorithm>
#include <array>

#include "engine/forms/records.h"
#include "engine/values/firmware_values.h"
#include "engine/values/variables.h"
#include "uefi/base/protocols.h"
#include "uefi/base/variable.h"
#include "uefi/vendor/platform_state.h"

namespace {

constexpr EFI_GUID kImageSecurityDatabaseGuid = "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"_guid;
constexpr VariableId kSecureVarPresent{u"SecureVarPresent", kSetupFormSetGuid};
constexpr VariableId kStateVariables[] = {kSecureVarPresent, u"SetupMode", u"SecureBoot",
                                          u"VendorKeys",     u"AuditMode", u"DeployedMode"};

struct KeyDatabase {
    VariableId variable;
    VariableId factoryDefault;
};

// In the order of their states in SecureVarPresent.
constexpr KeyDatabase kDatabases[] = {
    {{u"dbx", kImageSecurityDatabaseGuid}, u"dbxDefault"},
    {{u"dbt", kImageSecurityDatabaseGuid}, u"dbtDefault"},
    {{u"dbr", kImageSecurityDatabaseGuid}, u"dbrDefault"},
    {{u"db", kImageSecurityDatabaseGuid}, u"dbDefault"},
    {u"KEK", u"KEKDefault"},
    {u"PK", u"PKDefault"},
};

enum class DatabaseState : uint8_t { Absent, Custom, Default, DefaultAndMore, DevelopmentKey };

constexpr EFI_GUID kCertX509 = "A5C059A1-94E4-4AA7-87B5-AB155C2BF072"_guid;
constexpr EFI_GUID kCertRsa2048 = "3C5766E8-269C-4E34-AA14-ED776E85B3B6"_guid;
constexpr EFI_GUID kSignatureTypes[] = {
    kCertX509,
    kCertRsa2048,
    "3BD2A492-96C0-4079-B420-FCF98EF103ED"_guid,  // X.509 SHA-256
    "7076876E-80C2-4EE6-AAD2-28B349A6865B"_guid,  // X.509 SHA-384
    "446DBF63-2502-4CDA-BCFA-2465D2B0FE9D"_guid,  // X.509 SHA-512
    "C1C41626-504C-4092-ACA9-41F936934328"_guid,  // SHA-256
    "E2B36190-879B-4A3D-AD8D-F2E7BBA32784"_guid,  // RSA-2048 SHA-256
    "67F8444F-8743-48F1-A328-1EAAB8736080"_guid,  // RSA-2048 SHA-1
    "452E8CED-DFFF-4B8C-AE01-5118862E682C"_guid,  // External management
};

// The digests of the two development certificates (tests/data), which no shipped machine should trust.
using Digest = std::array<uint8_t, SecureBootHookProtocol::kSha256Size>;
constexpr Digest kDevelopmentCertificates[] = {
    {0x86, 0x4A, 0x70, 0x8E, 0x13, 0x23, 0x5D, 0x99, 0x30, 0x27, 0x0D, 0x12, 0xEB, 0x02, 0x56, 0x87,
     0x42, 0x72, 0xB5, 0x66, 0x71, 0xDC, 0x82, 0xEB, 0x94, 0x22, 0x50, 0xA0, 0x29, 0xAD, 0x27, 0x8A},
    {0x52, 0x0D, 0x31, 0x11, 0x38, 0x85, 0xFA, 0x9B, 0x67, 0x85, 0xD6, 0x07, 0xAD, 0xF3, 0x08, 0xEF,
     0x46, 0x66, 0x66, 0xAA, 0xAD, 0xB2, 0x8F, 0xA4, 0x8F, 0x79, 0xFE, 0xF4, 0x91, 0x1D, 0x7D, 0xB5},
};

constexpr size_t kLargestDatabase = 0x20000;
constexpr size_t kSmallestList = 45;
constexpr size_t kSmallestKeyList = 76;

struct SignatureListHeader {
    EFI_GUID type;
    uint32_t listSize;
    uint32_t headerSize;
    uint32_t signatureSize;
};
static_assert(sizeof(SignatureListHeader) == 28);

struct SignatureList {
    size_t offset;
    SignatureListHeader header;
    ByteView signatures;  // Each starts with its owner's GUID.
};

bool IsSound(const SignatureListHeader& header) {
    return std::ranges::count(kSignatureTypes, header.type) != 0 && header.listSize >= kSmallestList &&
           header.headerSize == 0 && header.signatureSize != 0;
}

// Empty for a malformed database. A list cut short is taken as its end.
std::vector<SignatureList> ReadSignatureLists(ByteView database) {
    if (database.size() > kLargestDatabase) return {};
    std::vector<SignatureList> lists;
    for (ByteReader in{database}; !in.AtEnd();) {
        const size_t offset = in.Position();
        const auto header = in.Read<SignatureListHeader>();
        if (!in.Ok() || header.listSize > database.size() - offset) break;
        if (!IsSound(header)) return {};
        lists.push_back({offset, header, in.Bytes(header.listSize - sizeof header)});
    }
    return lists;
}

bool HoldsDevelopmentKey(const SignatureList& list) {
    auto* hasher = Locate<SecureBootHookProtocol>();
    const auto [type, listSize, headerSize, signatureSize] = list.header;
    if (!hasher || (type != kCertX509 && type != kCertRsa2048) || listSize < kSmallestKeyList ||
        signatureSize <= sizeof(EFI_GUID))
        return false;

    for (ByteReader in{list.signatures}; in.Remaining() >= signatureSize;) {
        const ByteView key = in.Bytes(signatureSize).subspan(sizeof(EFI_GUID));
        Digest digest{};
        if (!EFI_ERROR(hasher->Hash(hasher, &SecureBootHookProtocol::kSha256, key.data(), key.size(), digest.data())) &&
            std::ranges::count(kDevelopmentCertificates, digest) != 0)
            return true;
    }
    return false;
}

// Nothing for a malformed database.
std::optional<DatabaseState> StateOf(const KeyDatabase& database) {
    const auto content = ReadVariable(database.variable);
    if (!content) return DatabaseState::Absent;
    const std::vector<SignatureList> lists = ReadSignatureLists(*content);
    if (lists.empty()) return std::nullopt;
    if (std::ranges::any_of(lists, HoldsDevelopmentKey)) return DatabaseState::DevelopmentKey;

    const auto factory = ReadVariable(database.factoryDefault);
    if (!factory) return DatabaseState::Custom;
    if (factory == content) return DatabaseState::Default;
    const bool extended = std::ranges::any_of(lists, [&](const SignatureList& list) {
        const auto start = Slice(ByteView{*content}, list.offset, factory->size());
        return start && SameBytes(*start, *factory);
    });
    return extended ? DatabaseState::DefaultAndMore : DatabaseState::Custom;
}

}  // namespace

EFI_STATUS SyncSecureBootSetup() {
    std::vector<DatabaseState> states;
    for (const KeyDatabase& database : kDatabases) {
        const auto state = StateOf(database);
        if (!state) return EFI_SECURITY_VIOLATION;
        states.push_back(*state);
    }
    const EFI_STATUS status = KeepFirmwareValue(kSecureVarPresent, BytesOfElements(states));
    ReadSecureBootState();
    return status;
}

void ReadSecureBootState() {
    for (const VariableId& variable : kStateVariables) {
        const auto index = FindVariable(variable.name, variable.guid);
        // The other states belong to the platform's Secure Boot, which an operating system cannot write.
        const bool ours = variable.name == kSecureVarPresent.name;
        const auto value = !index ? std::nullopt : ours ? ReadFirmwareValue(variable) : ReadVariable(variable);
        if (value) StoreVariableField(*index, 0, *value);
    }
}

std::optional<size_t> CountSignatureListEntries(ByteView database) {
    const std::vector<SignatureList> lists = ReadSignatureLists(database);
    if (lists.empty()) return std::nullopt;
    size_t count = 0;
    for (const auto& [offset, header, signatures] : lists)
        count += AlignUp(signatures.size(), header.signatureSize) / header.signatureSize;
    return count;
}
