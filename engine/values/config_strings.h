// The configuration strings of the UEFI HII standard, in which values travel between the browser and drivers.
#pragma once

#include <optional>
#include <string>

#include "uefi/base/bytes.h"

// Number form: two upper-case digits a byte, the last byte first. Reading stops at the first other character.
std::u16string BufferToHexString(ByteView data);
Bytes HexStringToBytes(std::u16string_view text);

// Two lower-case digits a byte, in memory order, as in GUID= and PATH=.
std::u16string BytesToConfigHex(ByteView data);
Bytes HexPairsToBytes(std::u16string_view text);

// Four lower-case digits a character, as in NAME=. Reading stops at the first incomplete group.
std::u16string UnicodeToConfigHex(std::u16string_view text);
std::u16string HexToUnicode(std::u16string_view text);

// A name/value store holds a number in up to eight bytes, and a text in more.
std::u16string EncodeNameValueValue(ByteView value);
Bytes DecodeNameValueValue(std::u16string_view text, size_t size);

std::u16string ConstructConfigHdr(const EFI_GUID& guid, std::u16string_view name, ByteView devicePath);
std::u16string FormatOffsetWidth(size_t offset, size_t width);

// "OFFSET=0&WIDTH=...&VALUE=..." for a whole value.
std::u16string FormatConfigBlock(ByteView value);
// Applies every OFFSET, WIDTH and VALUE block. False when there is none, or one does not lie inside the value.
bool ApplyConfigBlocks(std::u16string_view configuration, MutableByteView value);

// The value in a driver's answer to a request for a whole store, at least `size` bytes long. `name` is that of a
// name/value store, and empty for a buffer. Nothing when a field of the answer is missing.
std::optional<Bytes> ParseConfigResponse(std::u16string_view response, std::u16string_view name, size_t size);

// Turns a response back into the request for it.
std::u16string StripValueFields(std::u16string_view configuration);
