// The variables of the boot manager, all of which an operating system can write. The input is their values in the
// order of kVariables, each after a byte that gives its length.
#include "engine/boot/options/launch.h"
#include "engine/boot/options/legacy_groups.h"
#include "engine/boot/options/port_names.h"
#include "engine/boot/security/secure_boot.h"
#include "engine/values/variables.h"
#include "tests/engine/boot/boot_fixture.h"
#include "tests/support/legacy_bios.h"

namespace {

// Runs the boot manager's enumeration, disabling, naming, launching and commits over stored
// variables filled from the input. One Board serves the whole process, so each run first replaces
// the variables and ends by emptying the lists of boots and variable writes.
constexpr VariableId kVariables[] = {
    u"Boot0000",
    u"Boot0001",
    u"BootFFFF",
    kBootOrderVariable,
    u"Key0000",
    kLegacyDevOrderVariable,
    {u"DisabledDevs", kBootManagerGuid},
    u"Driver0000",
    u"DriverOrder",
    u"KEK",
};

struct Board : BoardTest {
    Board() {
        // With both loaders refused, a launch from these disks comes back with an error and the
        // run goes on to the next entry.
        for (const char* loader : {"disk 1", "disk 2"}) platform::RefuseImage(loader, EFI_LOAD_ERROR);
        bios.AddDevice(BbsDeviceType::HardDisk, "First", disk1.handle);
        bios.AddDevice(BbsDeviceType::HardDisk, "", disk2.handle);
        bios.AddDevice(BbsDeviceType::CdRom, "");
        LoadDriver();
    }
    // Overridden so that the fixture can be created by hand, outside a TEST_F.
    void TestBody() override {}

    LegacyBios bios;
};

void UseEveryEntry() {
    for (size_t entry = 0; entry < CountBootNowEntries(); ++entry) {
        GetBootNowEntryName(entry);
        IsBootNowEntryDisabled(entry);
        IsBootNowEntryDisabled(entry, EntryOrder::Table, DisabledTest::EditedOrder);
        // At most entries 0 to 3 are launched, while names and disabled states are read for the
        // whole list.
        if (entry < 4) BootBootNowEntry(entry);
    }
    for (const BootOptionRecord& option : gBootOptions) GetBootOptionName(option);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Created once and never destroyed, so its state carries over from one input to the next.
    static Board& board = *new Board;
    ByteReader in{{data, size}};
    for (const VariableId& variable : kVariables) {
        DeleteVariable(variable);
        // The bytes 02 AA BB 00 store AA BB in Boot0000 and nothing in Boot0001.
        WriteVariable(variable, kStoredVariable, in.Bytes(in.U8()));
    }
    // Read before the steps below can change the variable, since SyncLegacyDevOrder() is to get
    // the order as the input gave it.
    const Bytes legacyOrder = ReadVariable(kLegacyDevOrderVariable).value_or(Bytes{});

    EnumerateBootOptions();
    for (const uint32_t index :
         {VariableIndex::kBootOrder, VariableIndex::kLegacyDevOrder, VariableIndex::kDriverOrder})
        MarkDisabledOrderEntries(index, gVariableCache[index]);
    NameBootOptionsByPort();
    UseEveryEntry();
    BootOptionByNumber(0, StoredBootOrder());

    WriteVariableField(VariableIndex::kBootOrder, 0, BytesOf(gFreeBootOptionNumber));
    if (const auto defaults = SyncLegacyDevOrder(legacyOrder))
        gVariableCache[VariableIndex::kLegacyDevOrder] = *defaults;
    CommitBootOrder();
    CommitLegacyBootOrder();
    CommitDriverOrder();
    SyncSecureBootSetup();

    board.bios.boots.clear();
    platform::VariableWrites().clear();
    return 0;
}
