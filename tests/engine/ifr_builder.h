// Writes IFR for tests, in a form that reads like the form it describes.
#pragma once

#include "uefi/base/bytes.h"
#include "uefi/ifr.h"

namespace ifr {

inline void Put(ByteWriter& out, const Bytes& bytes) { out.Append(bytes); }

// Writes the value's own bytes, so the argument's type decides the field's width. That is why
// callers spell out uint8_t{0} or uint16_t{1}, where a bare 0 would take four bytes.
template <PlainData T>
void Put(ByteWriter& out, const T& value) {
    out.Write(value);
}

template <class... Parts>
Bytes Join(const Parts&... parts) {
    ByteWriter out;
    (Put(out, parts), ...);
    return out.Take();
}

// The second header byte is the length of the whole opcode, header included: Default16 has a body
// of 2 + 1 + 2 bytes and gets 7. The top bit of that byte is the scope flag, so a body may have at
// most 125 bytes.
template <class... Fields>
Bytes Op(IfrOpcode code, const Fields&... fields) {
    const Bytes body = Join(fields...);
    return Join(code, static_cast<uint8_t>(kIfrHeaderSize + body.size()), body);
}

// Takes a finished opcode, marks it as opening a scope and closes that scope with End after the
// contents. For a form, the length byte 6 becomes 0x86. The length does not cover the contents.
template <class... Contents>
Bytes Scoped(Bytes op, const Contents&... contents) {
    op[1] |= kIfrScopeBit;
    return Join(op, contents..., Op(IfrOpcode::End));
}

constexpr uint16_t kTitle = 1;
constexpr uint16_t kStoreId = 1;

// The defaults let a test name just what matters: {2, 2} is question 2 at offset 2 in the declared
// store.
struct Question {
    uint16_t id = 0;
    uint16_t offset = 0;  // The token of the name, in a name/value store.
    uint8_t flags = 0;
    uint16_t store = kStoreId;

    // The order is that of the IFR question header: prompt, help, id, store, offset and flags, 11
    // bytes in all.
    Bytes Header() const { return Join(kTitle, kTitle, id, store, offset, flags); }
};

template <class... Contents>
Bytes FormSet(const EFI_GUID& guid, const Contents&... contents) {
    return Scoped(Op(IfrOpcode::FormSet, guid, kTitle, kTitle, uint8_t{1}, kPlatformSetupFormSetGuid), contents...);
}

template <class... Contents>
Bytes Form(uint16_t id, const Contents&... contents) {
    return Scoped(Op(IfrOpcode::Form, id, kTitle), contents...);
}

inline Bytes VarStore(const EFI_GUID& guid, std::string_view name, uint16_t size) {
    return Op(IfrOpcode::VarStore, guid, kStoreId, size, ByteWriter().Ascii(name).Take());
}

template <class... Contents>
Bytes Numeric16(Question question, const Contents&... contents) {
    // Minimum, maximum and step, so the full 16-bit range is allowed.
    const uint16_t limits[] = {0, UINT16_MAX, 1};
    return Scoped(Op(IfrOpcode::Numeric, question.Header(), IfrType::Uint16, limits), contents...);
}

template <class... Contents>
Bytes OneOf8(Question question, const Contents&... contents) {
    // The four zero bytes are the flags, which mean 8-bit values, and then minimum, maximum and
    // step.
    return Scoped(Op(IfrOpcode::OneOf, question.Header(), Bytes(4)), contents...);
}

template <class... Contents>
Bytes String(Question question, uint8_t length, const Contents&... contents) {
    return Scoped(Op(IfrOpcode::String, question.Header(), uint8_t{0}, length, uint8_t{0}), contents...);
}

inline Bytes Checkbox(Question question, uint8_t defaults = 0) {
    return Scoped(Op(IfrOpcode::Checkbox, question.Header(), defaults));
}

// Store 0 means no storage, since a link has no value to keep.
inline Bytes Link(uint16_t form) { return Scoped(Op(IfrOpcode::Ref, Question{.store = 0}.Header(), form)); }

inline Bytes Choice(uint8_t value, uint8_t flags = 0) {
    return Op(IfrOpcode::OneOfOption, kTitle, flags, IfrType::Uint8, value);
}

inline Bytes Default16(uint16_t id, uint16_t value) { return Op(IfrOpcode::Default, id, IfrType::Uint16, value); }

inline Bytes Number(uint64_t value) { return Op(IfrOpcode::Uint64, value); }
inline Bytes Truth(bool value) { return Op(value ? IfrOpcode::True : IfrOpcode::False); }
inline Bytes Equals(uint16_t question, uint16_t value) { return Op(IfrOpcode::EqIdVal, question, value); }

// The condition comes first in the contents, followed by the statements that it covers.
template <class... Contents>
Bytes SuppressIf(const Contents&... contents) {
    return Scoped(Op(IfrOpcode::SuppressIf), contents...);
}

template <class... Contents>
Bytes GrayOutIf(const Contents&... contents) {
    return Scoped(Op(IfrOpcode::GrayOutIf), contents...);
}

}  // namespace ifr
