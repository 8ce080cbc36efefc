// The HII services, and HII strings: reading them in the platform language, setting them, measuring and rendering.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "resources/string_ids.h"
#include "uefi/protocol/graphics_output.h"
#include "uefi/types.h"

struct EFI_HII_CONFIG_ROUTING_PROTOCOL;
struct EFI_HII_DATABASE_PROTOCOL;
struct EFI_HII_FONT_PROTOCOL;
struct EFI_HII_STRING_PROTOCOL;

struct HiiServices {
    EFI_HII_FONT_PROTOCOL* font = nullptr;
    EFI_HII_DATABASE_PROTOCOL* database = nullptr;
    EFI_HII_STRING_PROTOCOL* strings = nullptr;
    EFI_HII_CONFIG_ROUTING_PROTOCOL* routing = nullptr;
};

// All four are present once the engine has started.
extern HiiServices gHii;
EFI_STATUS LocateHiiServices();

// The engine's own string package, and a handle value that stands for it wherever a handle is taken.
extern EFI_HII_HANDLE gEngineHiiHandle;
inline const EFI_HII_HANDLE kEnginePackage = reinterpret_cast<EFI_HII_HANDLE>(~uintptr_t{0});

constexpr uint16_t kNoToken = 0xFFFF;

struct Language {
    std::string code;
    std::u16string name;
    uint16_t nameToken = 0;  // In the engine's package.
};
extern std::vector<Language> gLanguages;

// The language that strings are read in: PlatformLang at the first lookup, then whatever the front end stores here.
extern std::string gCurrentLanguageCode;

// A string in the given language, else the current one, falling back to English.
std::optional<std::u16string> GetHiiString(EFI_HII_HANDLE handle, uint16_t token, std::string_view language = {});

// The same for callers that show a missing string as an empty text.
std::u16string HiiText(EFI_HII_HANDLE handle, uint16_t token);
std::u16string EngineText(Str id);

// A string in the language that PlatformLang names right now, whatever gCurrentLanguageCode holds.
std::optional<std::u16string> GetHiiStringBuffer(EFI_HII_HANDLE handle, uint16_t token);

// Token 0 makes a new string. Returns the token, or kNoToken on failure; without a text nothing is changed.
uint16_t SetHiiString(EFI_HII_HANDLE handle, uint16_t token, std::string_view language,
                      std::optional<std::u16string_view> text);

// How many times a string of the package has been set, or may have been set by its driver during a callback. Whoever
// sets one other than through SetHiiString notes it.
void NoteStringsSet(EFI_HII_HANDLE handle);
uint64_t HiiStringsSet(EFI_HII_HANDLE handle);

// Sets the string in every language of gLanguages; token 0 makes a new one. A failure leaves the token as it was.
uint16_t SetStringAllLanguages(EFI_HII_HANDLE handle, uint16_t token, std::u16string_view text);

// GetHiiString keeps what it read of the strings that SetHiiString set, until they are set again. A package list that
// changes, or that comes in the place of one that went, is read afresh: this forgets what was read of it, or of every
// package without a handle.
void ForgetOwnStrings(EFI_HII_HANDLE handle = nullptr);

// Passes the token to SetHiiString in every language of gLanguages without a text: each keeps the text it has.
void UpdateStringAllLanguages(EFI_HII_HANDLE handle, uint16_t token);

// The width of a text in the console's font, in text columns.
size_t GetStringDisplayWidth(std::u16string_view text);
size_t GetStringColumns(EFI_HII_HANDLE handle, uint16_t token);
size_t GetStringMaxLineColumns(EFI_HII_HANDLE handle, uint16_t token);
void FreeGlyphWidthCache();

struct StringBitmap {
    size_t width = 0;
    size_t height = 0;
    std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels;
};

// The first line of a text in the console's font.
std::optional<StringBitmap> RenderStringBitmap(const char16_t* text, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                                               EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);

// The driver handle that a package list belongs to, or nullptr.
EFI_HANDLE DriverHandleOf(EFI_HII_HANDLE handle);
