// The one way in which the engine reads and walks IFR: a position in a forms package that never leaves its bounds.
#pragma once

#include "uefi/base/bytes.h"
#include "uefi/ifr.h"

// An opcode. It is false, and all its fields read as zero, when it is absent, cut short or shorter than its header.
class IfrOp {
public:
    IfrOp() = default;
    // The opcode at the start of the bytes, which also bound every walk from it.
    explicit IfrOp(ByteView rest);

    explicit operator bool() const { return !rest_.empty(); }
    bool operator==(const IfrOp& other) const { return Address() == other.Address(); }
    const uint8_t* Address() const { return rest_.data(); }

    IfrOpcode Code() const { return *this ? IfrOpcode{rest_[0]} : IfrOpcode::None; }
    size_t Length() const { return *this ? rest_[1] & kIfrLengthMask : 0; }
    bool OpensScope() const { return *this && (rest_[1] & kIfrScopeBit); }
    template <class... Codes>
    bool Is(Codes... codes) const {
        return ((Code() == codes) || ...);
    }

    // Fields by their offset from the opcode byte (see IfrField). Bytes past the opcode's end read as zero.
    uint64_t Number(size_t offset, size_t width) const;
    uint8_t U8(size_t offset) const { return static_cast<uint8_t>(Number(offset, 1)); }
    uint16_t U16(size_t offset) const { return static_cast<uint16_t>(Number(offset, 2)); }
    uint32_t U32(size_t offset) const { return static_cast<uint32_t>(Number(offset, 4)); }
    EFI_GUID Guid(size_t offset) const;
    // The opcode's own bytes from an offset on.
    ByteView From(size_t offset) const;

    // The opcode that follows, which is the first of the scope when this one opens one.
    IfrOp Next() const { return IfrOp(rest_.subspan(Length())); }
    // The opcode after this one and its whole scope.
    IfrOp AfterScope() const { return IfrOp(rest_.subspan(WithScope().size())); }
    // The bytes of this opcode and its scope, the closing END included.
    ByteView WithScope() const;

    class Range;
    // Every opcode inside the scope, at any depth, without the END that closes it.
    Range Scope() const;
    // This opcode and all that follow it.
    Range Onward() const;
    // The first opcode of a kind inside the scope.
    IfrOp FindInScope(IfrOpcode code) const;

private:
    ByteView rest_;
};

class IfrOp::Range {
public:
    struct Iterator {
        IfrOp op;
        size_t depth;  // Scopes that must close before the walk ends.

        IfrOp operator*() const { return op; }
        bool operator!=(std::nullptr_t) const { return op && !(depth == 1 && op.Is(IfrOpcode::End)); }
        void operator++() {
            depth = depth + op.OpensScope() - op.Is(IfrOpcode::End);
            op = op.Next();
        }
    };

    explicit Range(Iterator first) : first_(first) {}
    Iterator begin() const { return first_; }
    std::nullptr_t end() const { return nullptr; }

private:
    Iterator first_;
};

// The opcodes, from the first on, whose scopes are open at the target; outermost first.
std::vector<IfrOp> EnclosingOpcodes(IfrOp first, IfrOp target);

// The opcodes that have a question header; RESET_BUTTON is read as if it had one.
bool IsQuestion(IfrOp op);
// SUPPRESS_IF, GRAYOUT_IF and DISABLE_IF.
bool IsCondition(IfrOp op);
// INCONSISTENT_IF and NO_SUBMIT_IF.
bool IsCheck(IfrOp op);

// Tokens; 0 for an opcode that has none. A SUBTITLE's text is its title, not its prompt.
uint16_t GetPromptToken(IfrOp op);
uint16_t GetHelpToken(IfrOp op);
uint16_t GetTitleToken(IfrOp op);

// The range of a NUMERIC, or the length in characters of a STRING or PASSWORD.
uint64_t GetMinimum(IfrOp op);
uint64_t GetMaximum(IfrOp op);
uint64_t GetStep(IfrOp op);

// The width in bytes of an option's value.
size_t GetOptionWidth(IfrOp option);

// In bytes; 0 for an ORDERED_LIST, whose width depends on its options.
uint16_t GetStorageWidth(IfrOp op);

// The value that the EQ_ID_VAL of the innermost SUPPRESS_IF around an opcode compares with, or 0xFFFF.
uint16_t GetOptionSuppressQuestion(IfrOp condition, IfrOp op);
