#include "uefi/base/format.h"

#include <algorithm>
#include <optional>
#include <span>

#include "uefi/base/text.h"

namespace {

using Kind = FormatArgument::Kind;

constexpr size_t kMaximumWidth = 1024;

constexpr const char* kWarningNames[] = {"Success", "Warning Unknown Glyph", "Warning Delete Failure",
                                         "Warning Write Failure", "Warning Buffer Too Small"};
constexpr const char* kErrorNames[] = {
    nullptr,
    "Load Error",
    "Invalid Parameter",
    "Unsupported",
    "Bad Buffer Size",
    "Buffer Too Small",
    "Not Ready",
    "Device Error",
    "Write Protected",
    "Out of Resources",
    "Volume Corrupt",
    "Volume Full",
    "No Media",
    "Media Changed",
    "Not Found",
    "Access Denied",
    "No Response",
    "No Mapping",
    "Time Out",
    "Not Started",
    "Already Started",
    "Aborted",
    "ICMP Error",
    "TFTP Error",
    "Protocol Error",
    "Incompatible Version",
    "Security Violation",
    "CRC Error",
    "End of Media",
    nullptr,
    nullptr,
    "End of File",
    "Invalid Language",
    "Compromised Data",
};

struct Conversion {
    bool leftAligned = false;
    bool zeroPadded = false;
    std::u16string_view positiveSign;
    size_t width = 0;
    std::optional<size_t> precision;
    char16_t type = 0;
};

std::u16string Digits(uint64_t value, unsigned base) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), u"0123456789ABCDEF"[value % base]);
        value /= base;
    } while (value != 0);
    return digits;
}

std::u16string NumberText(const Conversion& conversion, const FormatArgument& argument) {
    const bool decimal = conversion.type == u'd' || conversion.type == u'i';
    const bool negative = argument.isSigned && static_cast<int64_t>(argument.number) < 0;
    uint64_t magnitude = argument.number;
    if (negative && decimal) {
        magnitude = -magnitude;
    } else if (argument.width < sizeof magnitude) {
        magnitude &= (uint64_t{1} << argument.width * 8) - 1;
    }
    const std::u16string sign{!decimal ? u"" : negative ? u"-" : conversion.positiveSign};
    const std::u16string digits = Digits(magnitude, decimal || conversion.type == u'u' ? 10 : 16);

    size_t length = conversion.precision.value_or(0);
    const bool zeroPadded = conversion.zeroPadded || conversion.type == u'X';
    if (zeroPadded && !conversion.leftAligned && conversion.width > sign.size()) {
        length = std::max(length, conversion.width - sign.size());
    }
    return sign + std::u16string(length - std::min(length, digits.size()), u'0') + digits;
}

std::u16string StatusText(EFI_STATUS status) {
    using Names = std::span<const char* const>;
    const Names names = EFI_ERROR(status) ? Names{kErrorNames} : Names{kWarningNames};
    const uint64_t code = status & ~kStatusErrorBit;
    return code < names.size() && names[code] ? ToUcs2(names[code]) : Format(u"%08x", status);
}

std::u16string GuidText(const EFI_GUID& guid) {
    const uint8_t* tail = guid.Data4;
    return Format(u"%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2, guid.Data3, tail[0],
                  tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
}

std::u16string ArgumentText(const Conversion& conversion, const FormatArgument& argument) {
    const size_t length = std::min<size_t>(argument.number, conversion.precision.value_or(SIZE_MAX));
    const bool isNumber = argument.kind == Kind::Number;
    switch (conversion.type) {
        case u's':
        case u'S':
        case u'a':
            if (argument.kind == Kind::Ucs2) return {static_cast<const char16_t*>(argument.data), length};
            if (argument.kind == Kind::Ascii) return ToUcs2({static_cast<const char*>(argument.data), length});
            return {};
        case u'g': return argument.kind == Kind::Guid ? GuidText(*static_cast<const EFI_GUID*>(argument.data)) : u"";
        case u'r': return isNumber ? StatusText(argument.number) : u"";
        case u'c': return std::u16string(isNumber ? 1 : 0, static_cast<char16_t>(argument.number));
        default: return isNumber ? NumberText(conversion, argument) : u"";
    }
}

class Formatter {
public:
    Formatter(std::u16string_view format, std::span<const FormatArgument> arguments)
        : format_(format), arguments_(arguments) {}

    std::u16string Run() {
        while (!format_.empty()) {
            if (Accept(u'%')) {
                Convert(ReadConversion());
            } else {
                result_ += Next();
            }
        }
        return std::move(result_);
    }

private:
    char16_t Next() {
        if (format_.empty()) return 0;
        const char16_t c = format_.front();
        format_.remove_prefix(1);
        return c;
    }

    bool Accept(char16_t c) { return format_.starts_with(c) && Next(); }

    FormatArgument NextArgument() { return used_ < arguments_.size() ? arguments_[used_++] : FormatArgument{}; }

    size_t ReadCount() {
        if (Accept(u'*')) return std::min<size_t>(NextArgument().number, kMaximumWidth);
        size_t count = 0;
        while (!format_.empty() && IsDigit(format_.front())) {
            count = std::min(count * 10 + (Next() - u'0'), kMaximumWidth);
        }
        return count;
    }

    Conversion ReadConversion() {
        Conversion conversion;
        for (;;) {
            if (Accept(u'-')) {
                conversion.leftAligned = true;
            } else if (Accept(u'0')) {
                conversion.zeroPadded = true;
            } else if (Accept(u'+')) {
                conversion.positiveSign = u"+";
            } else if (Accept(u' ')) {
                conversion.positiveSign = u" ";
            } else {
                break;
            }
        }
        conversion.width = ReadCount();
        if (Accept(u'.')) conversion.precision = ReadCount();
        while (Accept(u'l') || Accept(u'L')) continue;
        conversion.type = Next();
        return conversion;
    }

    void Convert(const Conversion& conversion) {
        if (std::u16string_view{u"sSagrcdiuxXp"}.find(conversion.type) == std::u16string_view::npos) {
            if (conversion.type != 0) result_ += conversion.type;
            return;
        }
        const std::u16string text = ArgumentText(conversion, NextArgument());
        const std::u16string padding(conversion.width - std::min(conversion.width, text.size()), u' ');
        result_ += conversion.leftAligned ? text + padding : padding + text;
    }

    std::u16string_view format_;
    std::span<const FormatArgument> arguments_;
    size_t used_ = 0;
    std::u16string result_;
};

}  // namespace

std::u16string FormatList(std::u16string_view format, std::initializer_list<FormatArgument> arguments) {
    return Formatter{format, {arguments.begin(), arguments.size()}}.Run();
}

std::string FormatList(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    return ToAscii(FormatList(ToUcs2(format), arguments));
}
