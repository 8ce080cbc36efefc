// The values of the setup variables: edited in a cache, which only a save writes to storage.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "uefi/base/bytes.h"
#include "uefi/vendor/setup_variable.h"

// Positions in the variable list that have a fixed role.
namespace VariableIndex {
constexpr uint32_t kSetup = 0;
constexpr uint32_t kLanguage = 1;  // Stored as a language code; read and written as a position in gLanguages.
constexpr uint32_t kTimeout = 2;
constexpr uint32_t kUserDefaults = 3;
constexpr uint32_t kLinkTable = 4;
constexpr uint32_t kEngineVariable = 5;  // The passwords and the quiet-boot mode.
constexpr uint32_t kDriveSecurity = 6;
constexpr uint32_t kBootOrder = 7;
constexpr uint32_t kLegacyDevOrder = 8;
constexpr uint32_t kDeleteBootOption = 9;
constexpr uint32_t kAddBootOption = 10;
constexpr uint32_t kBootManager = 11;
constexpr uint32_t kBootNowCount = 12;
constexpr uint32_t kLegacyDevCount = 13;
constexpr uint32_t kLegacyGroup = 15;
constexpr uint32_t kDynamicPageCount = 18;
constexpr uint32_t kDriverManager = 22;
constexpr uint32_t kDriverOrder = 23;
constexpr uint32_t kAddDriverOption = 24;
constexpr uint32_t kDeleteDriverOption = 25;
}  // namespace VariableIndex

// A value for each variable, by index; an empty value is one that is not loaded.
using ValueCache = std::vector<Bytes>;

// Each is empty while it is not built.
extern ValueCache gVariableCache;
extern ValueCache gStdDefaultsCache;
extern ValueCache gMfgDefaultsCache;

// Set by every edit of a setting; the front end clears it.
extern bool gVariableEdited;

// Storage: the UEFI variable or the owning driver. A value that cannot be read is empty.
Bytes ReadSetupVariable(uint32_t index);
EFI_STATUS WriteToStorage(uint32_t index, ByteView data);
// Also reloads the current value.
EFI_STATUS WriteSetupVariable(uint32_t index, ByteView data);
bool IsPlainVariable(uint32_t index);

// The board's Setup variable as stored; the rest of a shorter one reads as zero.
std::optional<SetupVariable> ReadStoredSetup();

// The whole current value; ReadVariableCached falls back to storage.
Bytes CopyCacheEntry(uint32_t index);
Bytes ReadVariableCached(uint32_t index);

// A byte range of the current value. Bytes past its end read as zero; a write past its end lengthens it.
// Writing a position of the boot, driver or legacy order moves the other entries to match.
EFI_STATUS ReadVariableField(uint32_t index, size_t offset, std::span<uint8_t> out, bool fromDefaults = false);
EFI_STATUS WriteVariableField(uint32_t index, size_t offset, ByteView data);
// The same for a number of at most eight bytes.
std::optional<uint64_t> ReadVariableNumber(uint32_t index, size_t offset, size_t width);
EFI_STATUS WriteVariableNumber(uint32_t index, size_t offset, size_t width, uint64_t value);
// Like WriteVariableField, but it is not announced as an edit and the language is not stored at once.
EFI_STATUS StoreVariableField(uint32_t index, size_t offset, ByteView data);

// An edit of the whole value, in its stored form.
EFI_STATUS ReplaceVariableValue(uint32_t index, ByteView value);

// A byte range of any cache, without conversions.
EFI_STATUS ReadCacheBytes(ValueCache& cache, uint32_t index, size_t offset, std::span<uint8_t> out);
EFI_STATUS WriteCacheBytes(ValueCache& cache, uint32_t index, size_t offset, ByteView data);

// Every variable as storage holds it. While a SharedStorageRead lives, the next full read takes the values of this one
// instead of asking storage again; a write to storage in between makes it read again.
ValueCache ReadAllSetupVariables();
class SharedStorageRead {
public:
    SharedStorageRead();
    ~SharedStorageRead();
    SharedStorageRead(const SharedStorageRead&) = delete;
    SharedStorageRead& operator=(const SharedStorageRead&) = delete;
};
void ForgetSharedStorageRead();

// Builds the current values from storage; variables that storage lacks are taken from the defaults, when given.
void LoadVariableCache(const ValueCache* defaults = nullptr);
// What storage holds, read again unless a setup visit has just read it.
ValueCache BuildCacheTemplate();
void FreeCacheTemplate();

// Reads one variable from storage again; a failed read keeps the value.
void ReloadCacheEntry(ValueCache& cache, uint32_t index);
void RefreshCacheEntry(uint32_t index);
// Empties the variable's entry in every cache, the front end's among them; the next read takes it from storage.
void ForgetCachedValue(uint32_t index);

// For a variable that has just appeared: its stored value, else the one in the cache, counts as the loaded one.
void AcceptLoadedValue(uint32_t index);
bool HasChangedSinceLoad(uint32_t index);
// A value read anew from its driver: it is shown, and counts as loaded.
void ReplaceLoadedValue(uint32_t index, ByteView value);
Bytes LoadedValue(uint32_t index);
// What the drivers have put into their browser data while their forms opened counts as loaded.
void AcceptCurrentValues();

// After the variable list has changed: gives each cache that is built an entry for every variable.
void FitValueCaches();
// Gives all three caches the stored values of the variables from an index on.
void GrowValueCaches(size_t oldCount);

// The variable through which the board learns that a save will be followed by a reset.
std::optional<uint32_t> FindSpecialVarStore();
