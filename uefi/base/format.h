// Text formatting in the manner of UEFI, with arguments that carry their types.
//
//   %s %a    text (UCS-2 or ASCII; the argument decides)    %g  GUID        %r  status        %c  character
//   %d %i    decimal, signed as the argument is             %u  unsigned    %p  pointer       %%  percent sign
//   %x %X    hexadecimal in upper case; %X pads with zeros
//
// The flags '-', '0', '+' and ' ', a width, a precision (either may be '*') and an ignored 'l' or 'L' are understood.
// A conversion with no argument, or with one of the wrong kind, prints nothing: a format can come from outside.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "uefi/types.h"

struct FormatArgument {
    enum class Kind : uint8_t { None, Number, Ucs2, Ascii, Guid };

    FormatArgument() = default;
    template <std::integral T>
    FormatArgument(T value)
        : kind(Kind::Number), isSigned(std::is_signed_v<T>), width(sizeof(T)), number(static_cast<uint64_t>(value)) {}
    template <typename T>
    requires std::is_enum_v<T> FormatArgument(T value)
        : FormatArgument(static_cast<std::underlying_type_t<T>>(value)) {}
    FormatArgument(const void* pointer) : FormatArgument(reinterpret_cast<uintptr_t>(pointer)) {}
    FormatArgument(std::u16string_view text) : kind(Kind::Ucs2), number(text.size()), data(text.data()) {}
    FormatArgument(std::string_view text) : kind(Kind::Ascii), number(text.size()), data(text.data()) {}
    FormatArgument(const std::u16string& text) : FormatArgument(std::u16string_view{text}) {}
    FormatArgument(const std::string& text) : FormatArgument(std::string_view{text}) {}
    FormatArgument(const char16_t* text) : FormatArgument(std::u16string_view{text ? text : u""}) {}
    FormatArgument(const char* text) : FormatArgument(std::string_view{text ? text : ""}) {}
    FormatArgument(const EFI_GUID& guid) : kind(Kind::Guid), data(&guid) {}

    Kind kind = Kind::None;
    bool isSigned = false;
    uint8_t width = 0;
    uint64_t number = 0;  ///< The value, or the length of a text.
    const void* data = nullptr;
};

std::u16string FormatList(std::u16string_view format, std::initializer_list<FormatArgument> arguments);
std::string FormatList(std::string_view format, std::initializer_list<FormatArgument> arguments);

template <typename... Arguments>
std::u16string Format(std::u16string_view format, const Arguments&... arguments) {
    return FormatList(format, {FormatArgument(arguments)...});
}

template <typename... Arguments>
std::string Format(std::string_view format, const Arguments&... arguments) {
    return FormatList(format, {FormatArgument(arguments)...});
}
