#include "engine/hii_strings.h"

#include <algorithm>
#include <map>

#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/base/variable.h"
#include "uefi/protocol/hii_config_routing.h"
#include "uefi/protocol/hii_database.h"
#include "uefi/protocol/hii_font.h"
#include "uefi/protocol/hii_string.h"

HiiServices gHii;
EFI_HII_HANDLE gEngineHiiHandle = nullptr;
std::vector<Language> gLanguages;
std::string gCurrentLanguageCode;

namespace {

constexpr char kEnglish[] = "en-US";

// In pixels, by character; 0 until the font has been asked.
Bytes gGlyphWidths;

// How many times a string of each package has been set.
std::vector<std::pair<EFI_HII_HANDLE, uint64_t>> gStringsSet;

EFI_HII_HANDLE Resolve(EFI_HII_HANDLE handle) { return handle == kEnginePackage ? gEngineHiiHandle : handle; }

// What was read of the strings that this driver set, by package and token, each with the language asked for. Only this
// driver changes them, so a read stays good until it sets the string again. Reading one walks the whole package, and a
// list such as the boot priorities reads each of its names for each of its rows.
using StringReads = std::vector<std::pair<std::string, std::optional<std::u16string>>>;
std::map<std::pair<EFI_HII_HANDLE, uint16_t>, StringReads> gOwnStrings;

std::optional<std::u16string> ReadInLanguage(EFI_HII_HANDLE handle, uint16_t token, const std::string& wanted);

std::string PlatformLanguage() { return AsciiField(ReadVariable(u"PlatformLang").value_or(Bytes{})); }

std::string_view PrimaryTag(std::string_view language) { return language.substr(0, language.find('-')); }

// The package's own code for a language: the same one, else another variety of it; empty when it has neither.
std::string GetBestLanguage(EFI_HII_HANDLE handle, std::string_view wanted) {
    size_t size = 0;
    char none = 0;
    if (gHii.strings->GetLanguages(gHii.strings, handle, &none, &size) != EFI_BUFFER_TOO_SMALL) return {};
    std::string languages(size, '\0');
    if (EFI_ERROR(gHii.strings->GetLanguages(gHii.strings, handle, languages.data(), &size))) return {};

    std::string_view best;
    for (std::string_view rest = languages.c_str(); !rest.empty();) {
        const std::string_view code = rest.substr(0, rest.find(';'));
        if (code == wanted) return std::string{code};
        if (best.empty() && PrimaryTag(code) == PrimaryTag(wanted)) best = code;
        rest.remove_prefix(std::min(code.size() + 1, rest.size()));
    }
    return std::string{best};
}

std::optional<std::u16string> ReadString(EFI_HII_HANDLE handle, uint16_t token, const std::string& language) {
    constexpr size_t kUsualLength = 96;  // Each look-up walks the whole package, so most should need only one.
    std::u16string text(kUsualLength, u'\0');
    size_t size = text.size() * sizeof(char16_t);
    const auto read = [&] {
        return gHii.strings->GetString(gHii.strings, language.c_str(), handle, token, text.data(), &size, nullptr);
    };
    EFI_STATUS status = language.empty() ? EFI_INVALID_LANGUAGE : read();
    if (status == EFI_BUFFER_TOO_SMALL) {
        text.resize(size / sizeof(char16_t));
        status = read();
    }
    if (EFI_ERROR(status)) return std::nullopt;
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

// Frees an image that the font protocol made.
struct FontImage {
    FontImage() = default;
    FontImage(const FontImage&) = delete;
    ~FontImage() { Pool<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> bitmap{image ? image->Image.Bitmap : nullptr}; }

    Pool<EFI_IMAGE_OUTPUT> image;
};

std::optional<uint8_t> GlyphWidth(char16_t character) {
    if (gGlyphWidths.empty()) gGlyphWidths.resize(size_t{UINT16_MAX} + 1);
    if (gGlyphWidths[character] != 0) return gGlyphWidths[character];
    FontImage glyph;
    if (EFI_ERROR(gHii.font->GetGlyph(gHii.font, character, nullptr, glyph.image.Out(), nullptr))) return std::nullopt;
    if (!glyph.image) return character == u' ' ? std::nullopt : GlyphWidth(u' ');
    return gGlyphWidths[character] = static_cast<uint8_t>(glyph.image->Width);
}

std::optional<std::u16string> ReadInLanguage(EFI_HII_HANDLE handle, uint16_t token, const std::string& wanted) {
    if (auto text = ReadString(handle, token, wanted)) return text;
    if (auto text = ReadString(handle, token, GetBestLanguage(handle, wanted))) return text;
    return wanted == kEnglish ? std::nullopt : ReadString(handle, token, kEnglish);
}

}  // namespace

EFI_STATUS LocateHiiServices() {
    gHii = {Locate<EFI_HII_FONT_PROTOCOL>(), Locate<EFI_HII_DATABASE_PROTOCOL>(), Locate<EFI_HII_STRING_PROTOCOL>(),
            Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>()};
    return gHii.font && gHii.database && gHii.strings && gHii.routing ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_HANDLE DriverHandleOf(EFI_HII_HANDLE handle) {
    EFI_HANDLE driver = nullptr;
    if (!handle || EFI_ERROR(gHii.database->GetPackageListHandle(gHii.database, Resolve(handle), &driver)))
        return nullptr;
    return driver;
}

std::optional<std::u16string> GetHiiString(EFI_HII_HANDLE handle, uint16_t token, std::string_view language) {
    handle = Resolve(handle);
    if (!handle || token == 0 || !gHii.strings) return std::nullopt;
    if (language.empty() && gCurrentLanguageCode.empty()) gCurrentLanguageCode = PlatformLanguage();
    const std::string wanted{language.empty() ? gCurrentLanguageCode : language};
    const auto own = gOwnStrings.find({handle, token});
    if (own == gOwnStrings.end()) return ReadInLanguage(handle, token, wanted);
    StringReads& reads = own->second;
    const auto read = std::ranges::find(reads, wanted, &StringReads::value_type::first);
    if (read != reads.end()) return read->second;
    return reads.emplace_back(wanted, ReadInLanguage(handle, token, wanted)).second;
}

std::u16string HiiText(EFI_HII_HANDLE handle, uint16_t token) { return GetHiiString(handle, token).value_or(u""); }

std::u16string EngineText(Str id) { return HiiText(kEnginePackage, static_cast<uint16_t>(id)); }

std::optional<std::u16string> GetHiiStringBuffer(EFI_HII_HANDLE handle, uint16_t token) {
    return GetHiiString(handle, token, PlatformLanguage());
}

void NoteStringsSet(EFI_HII_HANDLE handle) {
    handle = Resolve(handle);
    const auto entry = std::ranges::find(gStringsSet, handle, &std::pair<EFI_HII_HANDLE, uint64_t>::first);
    if (entry == gStringsSet.end()) {
        gStringsSet.emplace_back(handle, 1);
    } else {
        ++entry->second;
    }
}

uint64_t HiiStringsSet(EFI_HII_HANDLE handle) {
    handle = Resolve(handle);
    const auto entry = std::ranges::find(gStringsSet, handle, &std::pair<EFI_HII_HANDLE, uint64_t>::first);
    return entry == gStringsSet.end() ? 0 : entry->second;
}

uint16_t SetHiiString(EFI_HII_HANDLE handle, uint16_t token, std::string_view language,
                      std::optional<std::u16string_view> text) {
    NoteStringsSet(handle);
    handle = Resolve(handle);
    const std::string best = handle && gHii.strings && text ? GetBestLanguage(handle, language) : "";
    if (best.empty()) return kNoToken;
    const SecretText terminated{*text};
    const EFI_STATUS status =
        token
            ? gHii.strings->SetString(gHii.strings, handle, token, best.c_str(), terminated.CStr(), nullptr)
            : gHii.strings->NewString(gHii.strings, handle, &token, best.c_str(), nullptr, terminated.CStr(), nullptr);
    if (token != kNoToken) gOwnStrings.insert_or_assign({handle, token}, StringReads{});
    return EFI_ERROR(status) ? kNoToken : token;
}

uint16_t SetStringAllLanguages(EFI_HII_HANDLE handle, uint16_t token, std::u16string_view text) {
    for (const Language& language : gLanguages) {
        if (const uint16_t set = SetHiiString(handle, token, language.code, text); set != kNoToken) token = set;
    }
    return token;
}

void ForgetOwnStrings(EFI_HII_HANDLE handle) {
    handle = Resolve(handle);
    std::erase_if(gOwnStrings, [handle](const auto& entry) { return !handle || entry.first.first == handle; });
}

void UpdateStringAllLanguages(EFI_HII_HANDLE handle, uint16_t token) {
    for (const Language& language : gLanguages) SetHiiString(handle, token, language.code, std::nullopt);
}

size_t GetStringDisplayWidth(std::u16string_view text) {
    size_t pixels = 0;
    for (const char16_t character : text) {
        const auto width = GlyphWidth(character);
        if (!width) break;
        pixels += *width;
    }
    return pixels / EFI_GLYPH_WIDTH;
}

size_t GetStringColumns(EFI_HII_HANDLE handle, uint16_t token) {
    return token == kNoToken ? 0 : GetStringDisplayWidth(HiiText(handle, token));
}

size_t GetStringMaxLineColumns(EFI_HII_HANDLE handle, uint16_t token) {
    constexpr std::u16string_view kLineBreak = u"\r\n";
    const std::u16string text = token == kNoToken ? u"" : HiiText(handle, token);
    size_t widest = 0;
    for (std::u16string_view rest = text; !rest.empty();) {
        const std::u16string_view line = rest.substr(0, rest.find(kLineBreak));
        widest = std::max(widest, GetStringDisplayWidth(line));
        rest.remove_prefix(std::min(line.size() + kLineBreak.size(), rest.size()));
    }
    return widest;
}

void FreeGlyphWidthCache() { gGlyphWidths = Bytes{}; }

std::optional<StringBitmap> RenderStringBitmap(const char16_t* text, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                               EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
    const EFI_FONT_DISPLAY_INFO font{
        foreground, background, EFI_FONT_INFO_SYS_FONT | EFI_FONT_INFO_SYS_SIZE | EFI_FONT_INFO_SYS_STYLE, {}};
    Pool<EFI_HII_ROW_INFO> rows;
    size_t rowCount = 0;
    const auto render = [&](EFI_IMAGE_OUTPUT** image) {
        return !EFI_ERROR(gHii.font->StringToImage(gHii.font, EFI_HII_OUT_FLAG_WRAP, text, &font, image, 0, 0,
                                                   rows.Out(), &rowCount, nullptr));
    };

    FontImage trial;
    if (!render(trial.image.Out()) || rowCount == 0) return std::nullopt;
    StringBitmap bitmap{rows->LineWidth, rows->LineHeight, {}};
    bitmap.pixels.resize(bitmap.width * bitmap.height, background);
    EFI_IMAGE_OUTPUT image{
        static_cast<uint16_t>(bitmap.width), static_cast<uint16_t>(bitmap.height), {bitmap.pixels.data()}};
    EFI_IMAGE_OUTPUT* target = &image;
    if (bitmap.pixels.empty() || !render(&target)) return std::nullopt;
    return bitmap;
}
