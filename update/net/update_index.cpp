#include "update/net/update_index.h"

#include <algorithm>

#include "uefi/base/text.h"
#include "update/net/trace.h"

namespace {

constexpr size_t kMaximumReleases = 20;
constexpr size_t kMaximumLine = 1024;
constexpr uint64_t kFirstYear = 2000;

struct LineTag {
    std::string_view name;
    std::string_view missing;  ///< Traced when the text has no such line.
};

constexpr LineTag kVersionTag{"<version>", "can't find <version>\n"};
constexpr LineTag kDateTag{"<release-date>", "can't find <release-date>\n"};
constexpr LineTag kPathTag{"<path>", "can't find <path>\n"};

/// The rest of the line after the next such tag, and moves the text past the tag.
std::optional<std::u16string> NextValue(std::string_view& text, const LineTag& tag) {
    const size_t at = text.find(tag.name);
    if (at == text.npos) {
        Trace(tag.missing);
        return std::nullopt;
    }
    text.remove_prefix(at + tag.name.size());
    const std::string_view line = text.substr(0, text.find('\n'));
    if (line.size() > kMaximumLine) return std::nullopt;
    return std::u16string{Trimmed(ToUcs2(line))};
}

std::optional<uint64_t> LeadingNumber(std::u16string_view text) {
    return ParseUnsigned(text.substr(0, text.find_first_not_of(u"0123456789")));
}

/// Nothing depends on the date, so one that is malformed only stays zero.
void Idx_GetReleaseDate(std::u16string_view text, IDX_DATA& release) {
    const auto parts = Split(text, u'/');
    if (parts.size() != 3) return;
    release.Day = static_cast<uint8_t>(LeadingNumber(parts[0]).value_or(0));
    release.Month = static_cast<uint8_t>(LeadingNumber(parts[1]).value_or(0));
    release.Year = static_cast<uint8_t>(LeadingNumber(parts[2]).value_or(kFirstYear) - kFirstYear);
    Trace("Day=%d    Month=%d    Year=%d\n", release.Day, release.Month, release.Year);
}

bool GetPath(std::u16string_view text, IDX_DATA& release) {
    const char16_t separator = text.find(u'\\') != text.npos ? u'\\' : u'/';
    const size_t first = text.find(separator), last = text.rfind(separator);
    if (first == text.npos) return Refuse("GetPath: can't find symbol\n");
    release.ROMPath = text.substr(first, last - first);
    release.Name = text.substr(last + 1);
    Trace("Rom path is %s\nRom name is %s\n", release.ROMPath, release.Name);
    return !release.Name.empty();
}

std::optional<IDX_DATA> ReadRelease(std::string_view& text) {
    const auto versionText = NextValue(text, kVersionTag);
    const auto version = versionText ? LeadingNumber(*versionText) : std::nullopt;
    if (!version) return std::nullopt;
    Trace("Version=%04d\n", *version);

    // Without its own lines a release must not borrow those of the next one.
    std::string_view lines = text.substr(0, text.find(kVersionTag.name));
    IDX_DATA release{.Version = *version};
    const auto date = NextValue(lines, kDateTag);
    const auto path = date ? NextValue(lines, kPathTag) : std::nullopt;
    if (!path) return std::nullopt;
    Idx_GetReleaseDate(*date, release);
    return GetPath(*path, release) ? std::optional{release} : std::nullopt;
}

}  // namespace

std::vector<IDX_DATA> AnalyzeIdx(ByteView bytes) {
    constexpr size_t kRuleLength = 46;
    const std::string rule(kRuleLength, '=');
    Trace("%a\nAnalyzeIdx\n%a\n", rule, rule);
    std::string_view text{reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    std::vector<IDX_DATA> releases;
    while (releases.size() < kMaximumReleases) {
        auto release = ReadRelease(text);
        if (!release) break;
        releases.push_back(std::move(*release));
    }
    return releases;
}

const IDX_DATA& NewestRelease(std::span<const IDX_DATA> releases) {
    const IDX_DATA& newest = *std::ranges::max_element(releases, {}, &IDX_DATA::Version);
    Trace("Now version is :%04d\n", newest.Version);
    return newest;
}
