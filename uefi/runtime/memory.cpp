// The memory and string functions of the C library that the compiler and our libraries call.
//
// They move whole words: the processor's string instructions are many times slower under emulation.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "uefi/system_table.h"

namespace {

using Word [[gnu::may_alias, gnu::aligned(1)]] = uint64_t;

constexpr size_t kWordsPerRound = 8;
constexpr size_t kRound = kWordsPerRound * sizeof(Word);

Word* Words(uint8_t* bytes) { return reinterpret_cast<Word*>(bytes); }
const Word* Words(const uint8_t* bytes) { return reinterpret_cast<const Word*>(bytes); }

[[gnu::section(".text$copy")]] void CopyUpward(uint8_t* to, const uint8_t* from, size_t size) {
    for (; size >= kRound; size -= kRound, to += kRound, from += kRound) {
#pragma GCC unroll kWordsPerRound
        for (size_t i = 0; i < kWordsPerRound; ++i) Words(to)[i] = Words(from)[i];
    }
    for (; size >= sizeof(Word); size -= sizeof(Word), to += sizeof(Word), from += sizeof(Word)) {
        *Words(to) = *Words(from);
    }
    while (size-- > 0) *to++ = *from++;
}

[[gnu::section(".text$copy")]] void CopyDownward(uint8_t* to, const uint8_t* from, size_t size) {
    while (size >= sizeof(Word)) {
        size -= sizeof(Word);
        *Words(to + size) = *Words(from + size);
    }
    while (size-- > 0) to[size] = from[size];
}

}  // namespace

extern "C" {

// The copies share a section, which starts on a page of its own here, so that none of their loops runs across a page
// boundary: an emulator cannot chain a loop that crosses one to itself, and runs it several times slower.
[[gnu::section(".text$copy"), gnu::aligned(EFI_PAGE_SIZE)]] void* memcpy(void* to, const void* from, size_t size) {
    CopyUpward(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from), size);
    return to;
}

[[gnu::section(".text$copy")]] void* memmove(void* to, const void* from, size_t size) {
    (to < from ? CopyUpward : CopyDownward)(static_cast<uint8_t*>(to), static_cast<const uint8_t*>(from), size);
    return to;
}

[[gnu::section(".text$copy")]] void* memset(void* buffer, int value, size_t size) {
    const uint64_t pattern = UINT64_MAX / UINT8_MAX * static_cast<uint8_t>(value);
    auto* to = static_cast<uint8_t*>(buffer);
    for (; size >= kRound; size -= kRound, to += kRound) {
#pragma GCC unroll kWordsPerRound
        for (size_t i = 0; i < kWordsPerRound; ++i) Words(to)[i] = pattern;
    }
    while (size-- > 0) *to++ = static_cast<uint8_t>(value);
    return buffer;
}

int memcmp(const void* first, const void* second, size_t size) {
    const auto* a = static_cast<const uint8_t*>(first);
    const auto* b = static_cast<const uint8_t*>(second);
    for (size_t i = 0; i < size; ++i) {
        if (a[i] != b[i]) return a[i] - b[i];
    }
    return 0;
}

void* memchr(const void* buffer, int value, size_t size) {
    for (auto* byte = static_cast<const uint8_t*>(buffer); size > 0; --size, ++byte) {
        if (*byte == static_cast<uint8_t>(value)) return const_cast<uint8_t*>(byte);
    }
    return nullptr;
}

size_t strlen(const char* text) {
    size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

int strncmp(const char* a, const char* b, size_t count) {
    for (; count > 0; --count, ++a, ++b) {
        if (*a != *b || *a == 0) return static_cast<uint8_t>(*a) - static_cast<uint8_t>(*b);
    }
    return 0;
}

int strcmp(const char* a, const char* b) { return strncmp(a, b, SIZE_MAX / 2); }

char* strcpy(char* to, const char* from) { return static_cast<char*>(memcpy(to, from, strlen(from) + 1)); }

char* strncpy(char* to, const char* from, size_t count) {
    for (size_t i = 0; i < count; ++i) to[i] = *from ? *from++ : '\0';
    return to;
}

char* strcat(char* to, const char* from) {
    strcpy(to + strlen(to), from);
    return to;
}

char* strrchr(const char* text, int value) {
    for (size_t i = strlen(text) + 1; i-- > 0;) {
        if (text[i] == static_cast<char>(value)) return const_cast<char*>(text + i);
    }
    return nullptr;
}

char* strstr(const char* text, const char* pattern) {
    const size_t length = strlen(pattern);
    for (; strncmp(text, pattern, length) != 0; ++text) {
        if (*text == 0) return nullptr;
    }
    return const_cast<char*>(text);
}

// An insertion sort: only FreeType sorts this way, and only short tables.
void qsort(void* elements, size_t count, size_t size, int (*compare)(const void*, const void*)) {
    auto* first = static_cast<uint8_t*>(elements);
    for (size_t i = 1; i < count; ++i) {
        for (uint8_t* at = first + i * size; at > first && compare(at - size, at) > 0; at -= size) {
            for (size_t byte = 0; byte < size; ++byte) std::swap(at[byte], (at - size)[byte]);
        }
    }
}

}  // extern "C"
