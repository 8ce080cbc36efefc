// The HII Config Routing protocol, for one storage a call. It serves EFI variable stores itself and passes all others
// to the Config Access protocol on the handle that the PATH names.
#include "uefi/protocol/hii_config_routing.h"

#include <algorithm>

#include "tests/platform/internal.h"
#include "uefi/base/format.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/base/variable.h"
#include "uefi/protocol/hii_config_access.h"
#include "uefi/protocol/hii_package_list.h"

namespace platform {
namespace {

using Self = const EFI_HII_CONFIG_ROUTING_PROTOCOL*;

// Reads the "KEY=hex" elements of a configuration string from left to right.
class ConfigReader {
public:
    // The text is viewed and not copied, so Position can serve as the progress pointer into the
    // caller's string; the string must outlive the reader.
    explicit ConfigReader(const char16_t* text) : rest_(text) {}

    bool AtEnd() const { return rest_.empty(); }
    char16_t* Position() const { return const_cast<char16_t*>(rest_.data()); }

    // Without the key nothing is consumed. The value ends before the next &, which stays in place,
    // so later keys are written with it: from GUID=ab&NAME=00, taking GUID= gives ab and leaves
    // &NAME=00.
    std::optional<std::u16string_view> Take(std::u16string_view key) {
        if (!rest_.starts_with(key)) return std::nullopt;
        const size_t end = std::min(rest_.find(u'&', key.size()), rest_.size());
        const auto value = rest_.substr(key.size(), end - key.size());
        rest_.remove_prefix(end);
        return value;
    }
    std::optional<uint64_t> TakeNumber(std::u16string_view key) { return ParseUnsigned(Take(key).value_or(u""), 16); }
    /// In the order in which they are written.
    std::optional<Bytes> TakeBytes(std::u16string_view key) {
        const auto value = Take(key);
        if (!value) return std::nullopt;
        const std::u16string digits = std::u16string(value->size() % 2, u'0').append(*value);
        Bytes bytes;
        for (size_t i = 0; i < digits.size(); i += 2) {
            const auto byte = ParseUnsigned(digits.substr(i, 2), 16);
            if (!byte) return std::nullopt;
            bytes.push_back(static_cast<uint8_t>(*byte));
        }
        return bytes;
    }

private:
    std::u16string_view rest_;
};

struct Storage {
    EFI_GUID guid;
    std::u16string name;
    DevicePath path;
};

std::optional<Storage> ReadHeader(ConfigReader& in) {
    const auto guid = in.TakeBytes(u"GUID=");
    const auto name = in.TakeBytes(u"&NAME=");
    const auto path = in.TakeBytes(u"&PATH=");
    if (!guid || guid->size() != sizeof(EFI_GUID) || !name || !path) return std::nullopt;
    // An unreadable PATH becomes an empty one and not an error, since variable stores are found by
    // GUID and name alone.
    Storage storage{*ReadAt<EFI_GUID>(*guid), {}, DevicePath::Parse(*path).value_or(DevicePath{})};
    // The name is written as four hex digits a character, high byte first: 00530065 is Se.
    for (ByteReader units{*name}; !units.AtEnd();) storage.name += static_cast<char16_t>(units.Be16());
    return storage;
}

EFI_STATUS BlockToConfig(Self, const char16_t* request, const uint8_t* block, size_t blockSize, char16_t** result,
                         char16_t** progress) {
    if (!progress || !result || !request || !block) return EFI_INVALID_PARAMETER;
    ConfigReader in{request};
    *progress = in.Position();
    *result = nullptr;
    if (!ReadHeader(in)) return EFI_INVALID_PARAMETER;
    std::u16string text{request, static_cast<size_t>(in.Position() - request)};
    // Progress moves on after a whole element, so after an error it points at the & of the one
    // that failed.
    for (*progress = in.Position(); !in.AtEnd(); *progress = in.Position()) {
        const auto offset = in.TakeNumber(u"&OFFSET=");
        const auto width = in.TakeNumber(u"&WIDTH=");
        if (!offset || !width) return EFI_INVALID_PARAMETER;
        const auto value = Slice(ViewBytes(block, blockSize), *offset, *width);
        if (!value) return EFI_DEVICE_ERROR;
        text.append(*progress, in.Position()).append(u"&VALUE=");
        // The block holds numbers low byte first and VALUE is written high byte first, so the
        // bytes 34 12 give 1234.
        for (auto byte = value->rbegin(); byte != value->rend(); ++byte) text += ToLower(Format(u"%02x", *byte));
    }
    *result = PoolCopy(text).Release();
    return *result ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS ConfigToBlock(Self, const char16_t* configuration, uint8_t* block, size_t* blockSize, char16_t** progress) {
    if (!progress || !configuration || !blockSize) return EFI_INVALID_PARAMETER;
    ConfigReader in{configuration};
    *progress = in.Position();
    if (!ReadHeader(in)) return EFI_INVALID_PARAMETER;
    size_t needed = 0;
    // Goes on past an element that does not fit, to learn the size that the whole string needs;
    // those that fit are written all the same.
    for (*progress = in.Position(); !in.AtEnd(); *progress = in.Position()) {
        const auto offset = in.TakeNumber(u"&OFFSET=");
        const auto width = in.TakeNumber(u"&WIDTH=");
        auto value = in.TakeBytes(u"&VALUE=");
        if (!offset || !width || !value) return EFI_INVALID_PARAMETER;
        std::ranges::reverse(*value);
        // Short values are filled up with zeros at the high end and long ones lose their high
        // bytes: 5 at width 2 becomes 05 00. This works because the bytes are already reversed.
        value->resize(*width);
        needed = std::max(needed, *offset + *width);
        if (block && *offset + *width <= *blockSize) CopyBytes({block + *offset, *width}, *value);
    }
    // Offset 4 and width 2 need 6 bytes: success reports 5, and too small a block reports 6.
    const bool fits = needed <= *blockSize;
    // On success the standard asks for the index of the last byte changed.
    *blockSize = fits ? needed - 1 : needed;
    return !block ? EFI_INVALID_PARAMETER : fits ? EFI_SUCCESS : EFI_BUFFER_TOO_SMALL;
}

// The attributes and size that a form set's VARSTORE_EFI opcode gives the storage.
std::optional<std::pair<uint32_t, size_t>> FindVariableStore(const Storage& storage) {
    constexpr uint8_t kVarStoreEfi = 0x26, kLengthMask = 0x7F, kOpcodeHeaderSize = 2;
    for (const ByteView package : FormPackages()) {
        for (ByteReader opcodes{package.subspan(sizeof(EFI_HII_PACKAGE_HEADER))}; !opcodes.AtEnd();) {
            const uint8_t opcode = opcodes.U8();
            // The length includes the two header bytes, and its top bit is a flag to mask off.
            // Taking the whole body at once moves to the next opcode however much of it is read.
            ByteReader in{opcodes.Bytes((opcodes.U8() & kLengthMask) - kOpcodeHeaderSize)};
            if (opcode != kVarStoreEfi) continue;
            in.Skip(sizeof(uint16_t));
            const EFI_GUID guid = in.Guid();
            const uint32_t attributes = in.U32();
            const size_t size = in.U16();
            if (guid == storage.guid && ToUcs2(in.Ascii()) == storage.name) return std::pair{attributes, size};
        }
    }
    return std::nullopt;
}

const EFI_HII_CONFIG_ACCESS_PROTOCOL* OwnerOf(const Storage& storage) {
    const auto match = storage.path.LocateDevice(EFI_HII_CONFIG_ACCESS_PROTOCOL::kGuid);
    // The path has to lead to the handle itself; a match on a parent leaves a remainder and gives
    // null.
    return match && match->remaining.Empty() ? ProtocolOn<EFI_HII_CONFIG_ACCESS_PROTOCOL>(match->handle) : nullptr;
}

EFI_STATUS ExtractConfig(Self self, const char16_t* request, char16_t** progress, char16_t** results) {
    if (!request || !progress || !results) return EFI_INVALID_PARAMETER;
    ConfigReader in{request};
    *progress = in.Position();
    const auto storage = ReadHeader(in);
    if (!storage) return EFI_INVALID_PARAMETER;
    // Storage that no form set declares as a variable belongs to a driver, which gets the request
    // unchanged.
    if (!FindVariableStore(*storage)) {
        const auto* owner = OwnerOf(*storage);
        return owner ? owner->ExtractConfig(owner, request, progress, results) : EFI_NOT_FOUND;
    }
    const auto value = ReadVariable({storage->name, storage->guid});
    if (!value) return EFI_NOT_FOUND;
    if (!in.AtEnd()) return BlockToConfig(self, request, value->data(), value->size(), results, progress);
    *progress = in.Position();
    // The string built below is local, so its progress goes to a throwaway; the caller's already
    // points at the end of its own request.
    char16_t* wholeProgress = nullptr;
    // A bare header asks for the whole variable: for 20 bytes, &OFFSET=0&WIDTH=0014 is added.
    // ToLower is applied to the number alone, to leave the request as it was.
    const std::u16string whole =
        ToLower(Format(u"%04x", value->size())).insert(0, Format(u"%s&OFFSET=0&WIDTH=", request));
    return BlockToConfig(self, whole.c_str(), value->data(), value->size(), results, &wholeProgress);
}

EFI_STATUS RouteConfig(Self self, const char16_t* configuration, char16_t** progress) {
    if (!configuration || !progress) return EFI_INVALID_PARAMETER;
    ConfigReader in{configuration};
    *progress = in.Position();
    const auto storage = ReadHeader(in);
    if (!storage) return EFI_INVALID_PARAMETER;
    const auto store = FindVariableStore(*storage);
    if (!store) {
        const auto* owner = OwnerOf(*storage);
        return owner ? owner->RouteConfig(owner, configuration, progress) : EFI_NOT_FOUND;
    }
    const VariableId id{storage->name, storage->guid};
    // A variable that does not exist yet starts as zeros in the declared size. In an existing one,
    // bytes that the configuration does not name keep their value.
    Bytes value = ReadVariable(id).value_or(Bytes(store->second));
    size_t size = value.size();
    const EFI_STATUS status = ConfigToBlock(self, configuration, value.data(), &size, progress);
    // The elements were applied to a copy, so an error leaves the stored variable as it was.
    return EFI_ERROR(status) ? status : WriteVariable(id, store->first, value);
}

}  // namespace

void SetUpConfigRouting() {
    const auto exportConfig = [](Self, char16_t**) { return EFI_UNSUPPORTED; };
    // The functions are matched to the members by position. The object has to last, since the
    // handle database keeps a pointer to it.
    InstallOnNewHandle(Lasting<EFI_HII_CONFIG_ROUTING_PROTOCOL>() = {ExtractConfig, exportConfig, RouteConfig,
                                                                     BlockToConfig, ConfigToBlock, nullptr});
}

}  // namespace platform
