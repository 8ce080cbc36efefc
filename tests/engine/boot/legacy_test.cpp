/*
 * Checks how the stored groups of legacy boot devices follow the boot order, get their names, take
 * edits from setup and reach the legacy BIOS as a priority table. The fixture fills a fake BIOS
 * with devices, and LoadGroups stores a group variable and then boot options, which brings the
 * groups into line. The cases then read the variable back, look at the names offered for booting,
 * or compare the priority rows that the fake BIOS recorded. Group members are indexes into the
 * BIOS device table, so the order in which devices are added decides the numbers in each case.
 */
#include "engine/boot/options/launch.h"
#include "engine/boot/options/legacy_groups.h"
#include "engine/boot/options/legacy_names.h"
#include "engine/boot/options/priority_lists.h"
#include "engine/forms/options.h"
#include "engine/hii_strings.h"
#include "engine/values/changes.h"
#include "engine/values/defaults.h"
#include "tests/engine/boot/boot_fixture.h"
#include "tests/support/legacy_bios.h"
#include "uefi/vendor/default_orders.h"

using testing::ElementsAre;
using enum BbsDeviceType;

namespace {

constexpr VariableId kDisabledDevs{u"DisabledDevs", kBootManagerGuid};
// Expected priorities in a boot call: kNever stands for a member switched off in setup, kLast for
// a device that has no place in the order being booted.
constexpr uint16_t kNever = BBS_DO_NOT_BOOT_FROM, kLast = BBS_LOWEST_PRIORITY;

struct Legacy : BootTest {
    // The indexes are 0 floppy, 1 first disk, 2 second disk, 3 optical drive, and each row in
    // bios.boots lists priorities in that order. The second disk has no text of its own, so its
    // name has to be built from its device.
    Legacy() {
        bios.AddDevice(Floppy, "Floppy");
        bios.AddDevice(HardDisk, "First disk", disk1.handle);
        bios.AddDevice(HardDisk, "", disk2.handle);
        bios.AddDevice(CdRom, "Optical");
    }

    // Option 1 is the hard disks, 2 a UEFI loader, 3 the optical drive; 4 has no group.
    void LoadGroups(const Bytes& order) {
        // The groups must be stored before the options are loaded, because loading is what sorts
        // and prunes them.
        WriteVariable(kLegacyDevOrderVariable, kFirmwareVariable, order);
        LoadOptions({{1, kActive, u"Hard Drive", LegacyPath(HardDisk)},
                     {2, kActive, u"Loader"},
                     {3, kActive, u"CD", LegacyPath(CdRom)},
                     {4, kActive, u"USB", LegacyPath(Usb)}},
                    {1, 2, 4, 3});
    }

    static Bytes Stored() { return ReadVariable(kLegacyDevOrderVariable).value(); }

    LegacyBios bios;
};

TEST_F(Legacy, GroupsFollowTheBootOrderAndGiveTheBootNowEntries) {
    // No option boots a floppy, so that group goes. Among the disks 77 matches no device and is
    // dropped, while 0xFF02 is index 2 with the switched-off mark in its high byte; disk 2 is not
    // recorded as disabled, so it returns as plain 2.
    LoadGroups(LegacyOrder({{Floppy, {0}}, {CdRom, {3}}, {HardDisk, {0xFF02, 77, 1}}}));
    EXPECT_EQ(Stored(), LegacyOrder({{HardDisk, {2, 1}}, {CdRom, {3}}}));
    EXPECT_THAT(StoredBootOrder(), ElementsAre(1, 2, 3));
    EXPECT_EQ(ReadVariableAs<uint16_t>({u"LegacyDev", kLegacyDevOrderGuid}), 2);

    std::vector<std::optional<std::u16string>> names;
    // Running to the count itself asks for one entry past the end, which has to give nullopt. The
    // disk group yields one entry for each member, so three options make four entries.
    for (size_t entry = 0; entry <= CountBootNowEntries(); ++entry) names.push_back(GetBootNowEntryName(entry));
    EXPECT_THAT(names, ElementsAre(u"USB SATA Device 1 HDD  (0MB)  ", u"First disk  (0MB)  ", u"Loader", u"Optical",
                                   std::nullopt));
    // A legacy option is shown under the name of its group's first device, not under its own
    // description "CD".
    EXPECT_EQ(GetBootOptionName(*FindBootOption(3)), u"Optical");
    EXPECT_EQ(DeleteBootOption(1), EFI_UNSUPPORTED);
}

TEST_F(Legacy, ALengthErrorChangesNothing) {
    Bytes order = LegacyOrder({{CdRom, {3}}, {HardDisk, {1, 2}}});
    // Cutting one byte makes the last group claim more data than there is. The whole variable is
    // then left as it is, not partly used, and only the UEFI loader remains as an entry.
    order.pop_back();
    LoadGroups(order);
    EXPECT_EQ(Stored(), order);
    EXPECT_EQ(CountBootNowEntries(), 1);
    EXPECT_EQ(CommitLegacyBootOrder(), EFI_SUCCESS);
    EXPECT_EQ(Stored(), order);
}

TEST_F(Legacy, ASaveKeepsTheGroupsAfterAnUnknownBootNumber) {
    const Bytes groups = LegacyOrder({{HardDisk, {2, 1}}, {CdRom, {3}}});
    LoadGroups(groups);
    constexpr uint16_t kNoSuchOption = 0x77;
    // The unknown number stands between the two legacy options, so a walk over the boot order that
    // stopped there would lose the optical group.
    WriteVariable(kBootOrderVariable, kStoredVariable, BytesOfElements(OptionOrder{1, kNoSuchOption, 3}));
    ASSERT_EQ(CommitLegacyBootOrder(), EFI_SUCCESS);
    EXPECT_EQ(gVariableCache[VariableIndex::kLegacyDevOrder], groups);
    EXPECT_EQ(Stored(), groups);
    EXPECT_EQ(GetLegacyGroupName(*FindBootOption(3)), u"Optical");
}

TEST_F(Legacy, ASecondPathPicksAmongGroupsOfOneType) {
    WriteVariable(kLegacyDevOrderVariable, kFirmwareVariable, LegacyOrder({{HardDisk, {1}}, {HardDisk, {2}}}));
    const Bytes secondDisk = ToBytes(DevicePath::Of(disk2.handle).View());
    // Option 1 carries the second disk's device path as an additional path, and so claims group
    // {2} although {1} is stored first. Option 2 has no such path and gets the group that is left.
    LoadOptions({{1, kActive, u"B", LegacyPath(HardDisk), {}, secondDisk}, {2, kActive, u"A", LegacyPath(HardDisk)}},
                {1, 2});
    EXPECT_EQ(Stored(), LegacyOrder({{HardDisk, {2}}, {HardDisk, {1}}}));
}

TEST_F(Legacy, ADeviceDisabledInSetupStaysDisabledUntilTheDefaultsAreLoaded) {
    const Bytes defaults = LegacyOrder({{CdRom, {3}}, {HardDisk, {1, 2}}});
    LoadGroups(defaults);
    SelectLegacyGroup(0);
    // Loading has put the disks first, so group 0 is {1, 2} and this write replaces disk 1. Saving
    // moves the missing member behind the enabled one and marks it: {2, 0xFF01}.
    WriteVariableField(VariableIndex::kLegacyDevOrder, LegacyGroupEntry::kWordsOffset, BytesOf(kMark));
    EXPECT_TRUE(IsBootNowEntryDisabled(0, EntryOrder::BootOrder, DisabledTest::EditedOrder));
    ASSERT_EQ(CommitLegacyBootOrder(), EFI_SUCCESS);
    EXPECT_EQ(Stored(), LegacyOrder({{HardDisk, {2, 0xFF01}}, {CdRom, {3}}}));
    // The disk is remembered by its device path, so the choice does not depend on its index in the
    // BIOS table.
    EXPECT_EQ(ReadVariable(kDisabledDevs), ToBytes(DevicePath::Of(disk1.handle).View()));

    // Here both disks arrive marked as off. The recorded device path decides: disk 1 stays off and
    // goes last, and disk 2 loses its mark.
    WriteVariable(kLegacyDevOrderVariable, kFirmwareVariable,
                  LegacyOrder({{HardDisk, {0xFF01, 0xFF02}}, {CdRom, {3}}}));
    EnumerateBootOptions();
    EXPECT_EQ(Stored(), LegacyOrder({{HardDisk, {2, 0xFF01}}, {CdRom, {3}}}));
    EXPECT_FALSE(IsBootNowEntryDisabled(0));
    EXPECT_TRUE(IsBootNowEntryDisabled(1));

    // The bytes are the little-endian numbers 1 and 3.
    WriteVariable(kBootOrderVariable, kStoredVariable, Bytes{1, 0, 3, 0});
    BootOptionByNumber(3);
    // Booting one option without an order gives priorities to its own group only, so everything
    // but the optical drive is kLast.
    EXPECT_THAT(bios.boots, ElementsAre(ElementsAre(kLast, kLast, kLast, 0)));
    BootOptionByNumber(1);
    EXPECT_THAT(bios.boots.back(), ElementsAre(kLast, kNever, 0, kLast));
    // Loading defaults drops the record of disabled devices: disk 1 comes back unmarked, in the
    // default member order, while the groups still follow the boot order.
    EXPECT_EQ(SyncLegacyDevOrder(defaults), LegacyOrder({{HardDisk, {1, 2}}, {CdRom, {3}}}));
}

TEST_F(Legacy, TheDefaultGroupsTakeTheCurrentOrder) {
    LoadGroups(LegacyOrder({{HardDisk, {2, 1}}, {CdRom, {3}}}));
    WriteVariable(kDefaultLegacyDevOrderVariable, kFirmwareVariable, LegacyOrder({{CdRom, {3}}, {HardDisk, {1, 2}}}));
    LoadDefaultCaches();
    // Only the order of the groups comes from the current boot order; inside the disk group the
    // default {1, 2} stands against the current {2, 1}.
    EXPECT_EQ(gStdDefaultsCache[VariableIndex::kLegacyDevOrder], LegacyOrder({{HardDisk, {1, 2}}, {CdRom, {3}}}));
}

TEST_F(Legacy, TheBiosGetsThePrioritiesAndOneCallForEachMember) {
    LoadGroups(LegacyOrder({{HardDisk, {2, 1}}, {CdRom, {3}}}));
    BootOptionByNumber(1, StoredBootOrder());
    // Numbering runs through the groups in boot order: disk 2 gets 0, disk 1 gets 1, the optical
    // drive 2. The loader takes no number. The group has two members, hence two calls with the
    // same row.
    EXPECT_THAT(bios.boots, ElementsAre(ElementsAre(kLast, 1, 0, 2), ElementsAre(kLast, 1, 0, 2)));
    // Entry 3 is the optical drive, after two disks and the loader. It moves to priority 0 and the
    // disks each shift down by one.
    BootBootNowEntry(3);
    EXPECT_THAT(bios.boots.back(), ElementsAre(kLast, 2, 1, 0));
}

TEST_F(Legacy, TheGroupsQuestionListsItsMembersAtItsOwnOffset) {
    LoadGroups(LegacyOrder({{HardDisk, {2, 1}}, {CdRom, {3}}}));
    ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
    SelectLegacyGroup(1);
    ControlRecord question = OneOfOver(VariableIndex::kLegacyDevOrder);
    BuildLegacyGroupOneOf(question, 0);
    // The first group takes a 6-byte header and two 2-byte members, and the second group's own
    // header follows: 6 + 4 + 6 = 16.
    EXPECT_EQ(GetStorageOffset(question), 16);
    EXPECT_THAT(Choices(question), ElementsAre(testing::Pair(u"Optical", 3), testing::Pair(u"Disabled", kMark)));
}

TEST_F(Legacy, DevicesAreNamedAfterTheirLastMessagingNode) {
    LoadDriver();
    std::vector<HDD_INFO> drives(2);
    // Word 76 of the ATA identify data holds the SATA capabilities. Both 0 and 0xFFFF mean that
    // none are reported, and such a drive is named by its IDE channel and position.
    drives[1].IdentifyDrive[0][76] = 0x0006;
    drives[1].IdentifyDrive[1][76] = 0xFFFF;
    const auto name = [&](const auto& node, size_t index = 0) {
        // A USB node precedes the node under test, so a name taken from the first messaging node
        // would read "USB 9" in every case. The PCI node is not a messaging node, and there the
        // USB node does give the name.
        return BuildDevicePathBootName(DevicePath{}.AppendNode(UsbNode{9, 0}).AppendNode(node), index, drives);
    };
    EXPECT_EQ(name(AtapiNode{1, 0, 0}, 3), u"SATA 2");
    EXPECT_EQ(name(AtapiNode{1, 1, 0}, 4), u"Secondary Slave");
    EXPECT_EQ(name(AtapiNode{0, 0, 0}, 9), u"Primary Master");
    EXPECT_EQ(name(ScsiNode{3, 4}), u"SCSI 3 LUN 4");
    // Only the six bytes of an Ethernet address are printed; the seventh, 9, must not show.
    EXPECT_EQ(name(MacAddressNode{{0x52, 0x54, 0, 0xAB, 1, 2, 9}, 1}), u"Mac: 52:54:00:AB:01:02");
    EXPECT_EQ(name(UsbClassNode{1, 2, 8, 0, 0}), u"USB 8h - Mass Storage Device");
    EXPECT_EQ(name(PciNode{0, 0}), u"USB 9");
}

}  // namespace

TEST_F(Legacy, ADisabledGroupAndAnUnknownDeviceAreNamedInTheCurrentLanguage) {
    bios.AddDevice(Pcmcia, "");
    LoadGroups(LegacyOrder({{HardDisk, {2, 1}}, {CdRom, {3}}}));
    // The hard disks' group, as the page leaves it when its first entry is the free option number.
    Bytes& edited = gVariableCache[VariableIndex::kLegacyDevOrder];
    // The disabled entry is recognised by the free option number, which is not fixed but depends
    // on the numbers in use.
    StoreLittleEndian(MutableByteView{edited}.subspan(LegacyGroupEntry::kWordsOffset, 2), gFreeBootOptionNumber);
    const std::optional<BbsTable> table = GetBbsTable();
    ASSERT_TRUE(table);
    struct Case {
        const char* language;
        const char16_t* disabled;
        const char16_t* unknown;
    };
    for (const Case& names : {Case{"en-US", u"Disabled in BBS Order", u"Unknown Unknown"},
                              Case{"fr-FR", u"Désactivé dans l'ordre BBS", u"Inconnu Inconnu"},
                              Case{"ru-RU", u"Отключено в порядке BBS", u"Неизвестно Неизвестно"}}) {
        gCurrentLanguageCode = names.language;
        SCOPED_TRACE(gCurrentLanguageCode);
        EXPECT_EQ(GetBootOptionName(*FindBootOption(1)), names.disabled);
        // The PCMCIA device was added last, so it is the table's last entry; it has neither text
        // nor handle to take a name from.
        EXPECT_EQ(BuildLegacyMemberName(*table, table->entries.size() - 1), names.unknown);
    }
}
