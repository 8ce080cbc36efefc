// Unicode Collation for English, and device paths as text in the generic form of the UEFI standard.
#include "tests/platform/internal.h"
#include "uefi/base/format.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/protocol/device_path_to_text.h"
#include "uefi/protocol/unicode_collation.h"

namespace platform {
namespace {

bool IsInSet(char16_t c, std::u16string_view set) {
    for (size_t i = 0; i < set.size(); ++i) {
        const bool range = i + 2 < set.size() && set[i + 1] == u'-';
        if (range ? c >= set[i] && c <= set[i + 2] : c == set[i]) return true;
        if (range) i += 2;
    }
    return false;
}

bool Matches(std::u16string_view text, std::u16string_view pattern) {
    if (pattern.empty()) return text.empty();
    if (pattern[0] == u'*')
        return Matches(text, pattern.substr(1)) || (!text.empty() && Matches(text.substr(1), pattern));
    if (text.empty()) return false;
    if (pattern[0] != u'[')
        return (pattern[0] == u'?' || pattern[0] == text[0]) && Matches(text.substr(1), pattern.substr(1));
    const size_t end = pattern.find(u']');
    return end != pattern.npos && IsInSet(text[0], pattern.substr(1, end - 1)) &&
           Matches(text.substr(1), pattern.substr(end + 1));
}

std::u16string NodeText(const DeviceNode& node) {
    if (node.kind == DeviceNodeKind::FilePath) return Ucs2Field(node.data);
    std::u16string text = Format(u"Path(%d,%d,", node.Type(), node.SubType());
    for (const uint8_t byte : node.data) text += Format(u"%02x", byte);
    return text + u')';
}

char16_t* ConvertNode(const EFI_DEVICE_PATH_PROTOCOL* header, bool, bool) {
    if (!header) return nullptr;
    const auto kind = static_cast<DeviceNodeKind>(header->Type << 8 | header->SubType);
    return PoolCopy(NodeText({kind, ViewBytes(header + 1, header->Length - sizeof *header)})).Release();
}

char16_t* ConvertPath(const EFI_DEVICE_PATH_PROTOCOL* start, bool, bool) {
    if (!start) return nullptr;
    const auto path = DevicePath::From(start);
    std::u16string text;
    for (const DeviceNode& node : path.Nodes()) text += (text.empty() ? u"" : u"/") + NodeText(node);
    return PoolCopy(text).Release();
}

}  // namespace

void SetUpTextServices() {
    auto& collation = Lasting<EFI_UNICODE_COLLATION2_PROTOCOL>();
    collation.StriColl = [](auto*, const char16_t* a, const char16_t* b) -> ptrdiff_t {
        return ToUpper(a).compare(ToUpper(b));
    };
    collation.MetaiMatch = [](auto*, const char16_t* text, const char16_t* pattern) {
        return Matches(ToUpper(text), ToUpper(pattern));
    };
    collation.StrLwr = [](auto*, char16_t* text) { ToLower(text).copy(text, SIZE_MAX); };
    collation.StrUpr = [](auto*, char16_t* text) { ToUpper(text).copy(text, SIZE_MAX); };
    collation.SupportedLanguages = "en";
    InstallOnNewHandle(collation);
    InstallOnNewHandle(Lasting<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>() = {ConvertNode, ConvertPath});
}

}  // namespace platform
