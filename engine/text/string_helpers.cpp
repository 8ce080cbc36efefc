#include "engine/text/string_helpers.h"

#include <map>
#include <utility>

#include "engine/hii_strings.h"
#include "uefi/base/format.h"
#include "uefi/base/text.h"

namespace {

// All four are printed in hexadecimal; the year is in BCD.
constexpr unsigned kVersionMajor = 2;
constexpr unsigned kVersionMinor = 0x17;
constexpr unsigned kVersionBuild = 0x1246;
constexpr unsigned kBuildYear = 0x2018;

// The tokens of texts registered through SetSharedStringInAllLanguages, by package and text.
std::map<std::pair<EFI_HII_HANDLE, std::u16string>, EFI_STRING_ID> gSharedTokens;

template <typename... Arguments>
bool FillInString(Str name, const Language& language, const Arguments&... arguments) {
    const auto token = static_cast<EFI_STRING_ID>(name);
    const auto pattern = GetHiiString(kEnginePackage, token, language.code);
    if (pattern) SetHiiString(gEngineHiiHandle, token, language.code, Format(*pattern, arguments...));
    return pattern.has_value();
}

// The first language after the first one that refuses the text under the token, passing over the token's maker.
const Language* FindRefusingLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID token, const Language* maker,
                                     std::u16string_view text) {
    for (const Language& language : std::span{gLanguages}.subspan(1)) {
        if (&language != maker && SetHiiString(handle, token, language.code, text) == kNoToken) return &language;
    }
    return nullptr;
}

}  // namespace

uint64_t TextToNumber(std::u16string_view text, NumberBase base) {
    if (base == NumberBase::SignedDecimal) {
        if (text.starts_with(u'-')) return 0 - TextToNumber(text.substr(1), NumberBase::Decimal);
        base = NumberBase::Decimal;
    }
    uint64_t number = 0;
    for (const char16_t character : text) {
        const auto digit = DigitValue(character, static_cast<unsigned>(base));
        if (!digit) break;
        number = number * static_cast<unsigned>(base) + *digit;
    }
    return number;
}

std::u16string FormatTwoDigits(unsigned value) { return Format(u"%02d", value); }

void UppercasePassword(std::span<char16_t> text) {
    for (char16_t& unit : text) unit = ToUpper(unit);
}

EFI_STRING_ID SetStringInAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text) {
    if (gLanguages.empty()) return kNoToken;
    const EFI_STRING_ID firstToken = SetHiiString(handle, 0, gLanguages.front().code, text);
    if (firstToken == kNoToken) return kNoToken;

    EFI_STRING_ID token = firstToken;
    const Language* maker = nullptr;
    // Counted, since two languages could refuse each other's tokens for ever.
    for (size_t round = 0; round < gLanguages.size(); ++round) {
        maker = FindRefusingLanguage(handle, token, maker, text);
        if (!maker) return token;
        token = SetHiiString(handle, 0, maker->code, text);
        if (token == kNoToken) break;
    }
    return firstToken;
}

EFI_STRING_ID SetSharedStringInAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text) {
    const std::pair<EFI_HII_HANDLE, std::u16string> key{handle, text};
    const auto known = gSharedTokens.find(key);
    if (known != gSharedTokens.end() && GetHiiString(handle, known->second) == text) return known->second;
    const EFI_STRING_ID token = SetStringInAllLanguages(handle, text);
    if (token != kNoToken) gSharedTokens.insert_or_assign(key, token);
    return token;
}

void FormatSetupTitleStrings() {
    for (const Language& language : gLanguages) {
        if (!FillInString(Str::VersionLine, language, kVersionMajor, kVersionMinor, kVersionBuild, kBuildYear)) return;
        if (!FillInString(Str::TitleLine, language, kBuildYear)) return;
    }
}
