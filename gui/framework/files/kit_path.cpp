#include "gui/framework/files/kit_path.h"

#include <algorithm>

#include "uefi/base/text.h"

namespace {

constexpr std::string_view kDigits = "0123456789";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return EqualsIgnoringCase(ToUcs2(text.substr(0, prefix.size())), ToUcs2(prefix));
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The text before the first colon, and what follows that colon if there is one.
std::pair<std::string_view, std::optional<std::string_view>> SplitAtColon(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == text.npos) return {text, std::nullopt};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

std::optional<uint64_t> ParseHex(std::string_view text) {
    if (StartsWithIgnoringCase(text, "0x")) text.remove_prefix(2);
    return ParseUnsigned(ToUcs2(text), 16);
}

std::optional<uint64_t> FirstNumber(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_of(kDigits), text.size()));
    return ParseUnsigned(ToUcs2(text.substr(0, text.find_first_not_of(kDigits))));
}

bool ParseRange(std::string_view text, KitPath& path) {
    const auto [startText, lengthText] = SplitAtColon(text);
    const auto start = startText.empty() ? 0 : ParseHex(startText);
    const auto length = lengthText.value_or("").empty() ? 0 : ParseHex(*lengthText);
    if (!start || !length || (*length > 0 && *length - 1 > UINT64_MAX - *start)) return false;
    path.start = *start;
    path.length = *length;
    return true;
}

bool ParseFirmwareName(std::string_view text, KitPath& path) {
    if (!text.empty() && IsSeparator(text.front())) text.remove_prefix(1);
    const auto [name, typeText] = SplitAtColon(text);
    path.name = name;
    if (!typeText) return true;
    const auto type = ParseHex(*typeText);
    if (!type || *type > UINT8_MAX) return false;
    path.sectionType = static_cast<uint8_t>(*type);
    return true;
}

std::optional<KitPath::Kind> KindOf(std::string_view volumePart) {
    using Kind = KitPath::Kind;
    constexpr std::pair<std::string_view, Kind> kPrefixes[] = {{"fs", Kind::FileSystem},
                                                               {"fv", Kind::FirmwareVolume},
                                                               {"a", Kind::Memory},
                                                               {"b", Kind::BlockRange},
                                                               {"l", Kind::LoadFile}};
    for (const auto& [prefix, kind] : kPrefixes) {
        if (StartsWithIgnoringCase(volumePart, prefix)) return kind;
    }
    return std::nullopt;
}

}  // namespace

std::optional<KitPath> ParseKitPath(std::string_view text) {
    const auto [volumePart, rest] = SplitAtColon(text);
    const auto kind = KindOf(volumePart);
    const auto device = FirstNumber(volumePart);
    if (!rest || !kind || (!device && kind != KitPath::Kind::Memory)) return std::nullopt;

    KitPath path;
    path.kind = *kind;
    path.device = device.value_or(0);
    bool valid = true;
    switch (path.kind) {
        case KitPath::Kind::FileSystem: path.name = SubPathOf(text); break;
        case KitPath::Kind::FirmwareVolume: valid = ParseFirmwareName(*rest, path); break;
        case KitPath::Kind::Memory:
        case KitPath::Kind::BlockRange: valid = ParseRange(*rest, path); break;
        case KitPath::Kind::LoadFile: break;
    }
    return valid ? std::optional{std::move(path)} : std::nullopt;
}

std::string SubPathOf(std::string_view path) {
    const std::string_view rest = SplitAtColon(path).second.value_or("");
    return std::string{rest.empty() ? "\\" : rest};
}

std::optional<std::string> JoinKitPath(std::string_view folder, std::string_view path) {
    const size_t colon = folder.find(':');
    if (colon == folder.npos || path.empty()) return std::nullopt;
    if (IsSeparator(path.front())) return std::string{folder.substr(0, colon + 1)}.append(path);
    return std::string{folder}.append(IsSeparator(folder.back()) ? "" : "\\").append(path);
}

bool MatchesVolumeLabel(std::string_view volumePart, std::u16string_view label) {
    return volumePart.size() <= label.size() &&
           std::equal(volumePart.begin(), volumePart.end(), label.begin(), [](char wanted, char16_t unit) {
               return wanted == static_cast<char>(unit) || (wanted == '_' && unit == u' ');
           });
}

std::optional<std::string_view> FileUrlName(std::string_view path) {
    constexpr std::string_view kScheme = "file://";
    if (!StartsWithIgnoringCase(path, kScheme)) return std::nullopt;
    return path.substr(kScheme.size());
}

bool NamesFileSystem(std::string_view name) {
    constexpr std::string_view kLetters = "fs";
    constexpr std::string_view kRoot = ":\\";
    if (!StartsWithIgnoringCase(name, kLetters)) return false;
    const size_t afterNumber = name.find_first_not_of(kDigits, kLetters.size());
    return afterNumber != name.npos && afterNumber > kLetters.size() && name.substr(afterNumber).starts_with(kRoot) &&
           name.size() > afterNumber + kRoot.size();
}
