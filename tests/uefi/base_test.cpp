/*
 * Tests the basic helpers: formatted text, files in firmware volumes, byte readers, device paths,
 * number parsing and the containers for secrets. Most cases compare a result with a literal, and
 * many give input that is cut short, out of range or of the wrong kind. The firmware file test
 * needs the simulated machine, and the test of secrets relies on the hook that inspects freed
 * memory.
 */
#include <gtest/gtest.h>

#include "tests/platform/machine.h"
#include "tests/platform/volumes.h"
#include "tests/support/freed_memory.h"
#include "uefi/base/device_path.h"
#include "uefi/base/firmware_file.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"

namespace {

TEST(Format, Conversions) {
    // Arguments keep their own type and width: int8_t -1 under %u is 255, and UINT64_MAX under %d
    // is not negative. Hexadecimal digits come out in upper case either way; %4X pads with zeros
    // and %4x with blanks. A status without a name is printed as a number, 99 being 0x63.
    // Arguments that are missing or of the wrong kind print nothing.
    const std::pair<std::string, const char*> cases[] = {
        {Format("Boot%04x|%X|%4X|%4x", 0xAB, 0xAB, 0xAB, 0xAB), "Boot00AB|AB|00AB|  AB"},
        {Format("%d %d %u %x", int8_t{-1}, UINT64_MAX, int8_t{-1}, int16_t{-2}), "-1 18446744073709551615 255 FFFE"},
        {Format("%ld|%05d|%-4d|%+d|%.3d", INT64_MIN, -42, 7, 7, 7), "-9223372036854775808|-0042|7   |+7|007"},
        {Format("%s %a|%-4s|%*s|%.2a|%c%%", u"wide", "narrow", u"a", 3, u"b", "xyz", u'!'),
         "wide narrow|a   |  b|xy|!%"},
        {Format("%g", "8A91B1E1-56C7-4adc-ABEB-1C2CA1729EFF"_guid), "8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"},
        {Format("%r, %r, %r", EFI_SUCCESS, EFI_NOT_FOUND, kStatusErrorBit | 99),
         "Success, Not Found, 8000000000000063"},
        {Format("[%s][%g][%d]%", 5, u"text"), "[][][]"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// A volume that tells a file's size only along with its contents.
decltype(EFI_FIRMWARE_VOLUME2_PROTOCOL::ReadFile) gPlainReadFile;
EFI_STATUS ReadWholeFilesOnly(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name, void** buffer,
                              size_t* size, EFI_FV_FILETYPE* type, uint32_t* attributes, uint32_t* authentication) {
    // A null buffer is a question about the size alone; it is refused, and other calls go on to
    // the real function.
    return buffer ? gPlainReadFile(self, name, buffer, size, type, attributes, authentication) : EFI_UNSUPPORTED;
}

// The first volume lacks the file, the second has it behind a section of another type, and the
// third has it with other contents. Only the right volume and the right section give `raw`.
TEST(FirmwareFile, TheFirstVolumeWithTheFileGivesItsRawSectionWhateverItTellsOfSizes) {
    constexpr EFI_GUID kWanted = "1B8A6F2E-0C7D-4E55-9A31-5D2C7E8F9A01"_guid;
    const Bytes raw(70'000, 0x5A);
    for (const bool tellsSizes : {true, false}) {
        SCOPED_TRACE(tellsSizes);
        platform::PowerOn();
        platform::AddVolume({{"2C9B7F3D-1D8E-4F66-8B42-6E3D8F9A0B12"_guid,
                              EFI_FV_FILETYPE_FREEFORM,
                              {{EFI_SECTION_RAW, Bytes(9, 1)}}}});
        const EFI_HANDLE second = platform::AddVolume(
            {{kWanted, EFI_FV_FILETYPE_FREEFORM, {{EFI_SECTION_USER_INTERFACE, Bytes(6, 2)}, {EFI_SECTION_RAW, raw}}}});
        platform::AddVolume({{kWanted, EFI_FV_FILETYPE_FREEFORM, {{EFI_SECTION_RAW, Bytes(5, 3)}}}});
        if (!tellsSizes) {
            auto* volume = ProtocolOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(second);
            // Keeps the real function, which the replacement calls.
            gPlainReadFile = std::exchange(volume->ReadFile, ReadWholeFilesOnly);
        }
        EXPECT_EQ(ReadFvFile(kWanted), raw);
        EXPECT_FALSE(ReadFvFile("3DAC8A4E-2E9F-4A77-9C53-7F4E9A0B1C23"_guid));
    }
}

TEST(ByteReader, ReadsBothOrdersAndStaysFailedAfterAnOverrun) {
    // Stored as 34 12, A1 B2 C3 D4, the text and 'x'. Reading each number in the opposite order to
    // its writing gives 0x3412 and 0xD4C3B2A1.
    const Bytes bytes = ByteWriter{}.U16(0x1234).Be32(0xA1B2C3D4).Ucs2(u"ok").U8('x').Take();
    ByteReader in{bytes};
    EXPECT_EQ(in.Be16(), 0x3412);
    EXPECT_EQ(in.U32(), 0xD4C3B2A1);
    EXPECT_EQ(in.Ucs2(), u"ok");
    EXPECT_TRUE(in.Ok());

    EXPECT_EQ(in.Ascii(), "") << "it has no terminator";
    // Seeking back does not clear the failure: the first byte is 0x34, yet the reader answers 0.
    in.Seek(0);
    EXPECT_EQ(in.U8(), 0);
    EXPECT_FALSE(in.Ok());
    // 2 + SIZE_MAX wraps round to 1, so a check that just adds offset and size would let this
    // pass.
    EXPECT_FALSE(Slice(ByteView{bytes}, 2, SIZE_MAX));
    EXPECT_FALSE(ReadAt<uint16_t>(bytes, bytes.size() - 1));
}

TEST(DevicePath, RoundTripsAndRefusesBadLengths) {
    DevicePath disk;
    disk.AppendNode(PciNode{.Function = 2, .Device = 31}).AppendNode(SataNode{.HBAPortNumber = 3});
    const DevicePath file = DevicePath{disk}.AppendFile(u"\\A.EFI");
    EXPECT_EQ(DevicePath::Parse(file.View()), file);
    EXPECT_EQ(DevicePath::From(file.Get()), file);
    EXPECT_EQ(file.Subpath(0, 2), disk);
    EXPECT_EQ(file.Find<SataNode>()->HBAPortNumber, 3);
    EXPECT_TRUE(file.StartsWith(disk));
    EXPECT_FALSE(disk.StartsWith(file));

    // Each shorter piece is refused, from the empty one to the one that lacks a single byte of the
    // end node.
    for (size_t size = 0; size < file.View().size(); ++size) EXPECT_FALSE(DevicePath::Parse(file.View().first(size)));
    // The first node claims length 0, less than its own four-byte header; a parser that trusted it
    // would never move on.
    EXPECT_FALSE(DevicePath::Parse(Bytes{1, 1, 0, 0, 0x7F, 0xFF, 4, 0}));
}

TEST(Text, NumbersAndFields) {
    EXPECT_EQ(ParseUnsigned(u"fF", 16), 255u);
    EXPECT_EQ(ParseUnsigned(u"18446744073709551615"), UINT64_MAX);
    // The second text is UINT64_MAX + 1, the smallest number that overflows.
    for (const auto* bad : {u"", u"18446744073709551616", u"1a", u"-1"}) EXPECT_FALSE(ParseUnsigned(bad));
    EXPECT_EQ(ParseUnsigned(u"0777", 8), 0777u);
    EXPECT_EQ(ParseUnsigned(u"09aAfF", 16), 0x09AAFFu);
    // The neighbours of each range of digits, and a digit that is not ASCII.
    for (const char16_t c : {u'/', u':', u'@', u'G', u'`', u'g', u'\uFF11', u'\u0141'}) {
        // U+0141 has the low byte 0x41, which is 'A', so a check that dropped the high byte would
        // take it for a digit.
        EXPECT_FALSE(DigitValue(c, 16)) << static_cast<unsigned>(c);
    }
    EXPECT_FALSE(DigitValue(u'8', 8));
    EXPECT_FALSE(DigitValue(u'a', 10));

    SecretText secret{u"passworx"};
    secret.RemoveLast();
    secret.Append(u'd');
    EXPECT_EQ(TextView(secret.CStr()), u"password");
    // Nine bytes have room for four whole UCS-2 units, so the text is cut to "pass".
    EXPECT_EQ(Ucs2Field(secret.ToField(9).View()), u"pass");
}

// The counter belongs to the process, so the zeros below also require that no earlier test in it
// has freed a marker.
TEST(Text, SecretsLeaveNothingInFreedMemory) {
    WatchFreedMemory();
    {
        SecretText text;
        // Appending one unit at a time makes the text outgrow its buffers. The marker comes first,
        // so the buffers left behind held it.
        for (const char16_t unit : std::u16string_view{u"zqxj, typed until the text has grown a few times"})
            text.Append(unit);
        SecretBytes bytes{BytesOf(kSecretMarker)};
        // The replaced contents held the marker and must be wiped at the assignment, not just at
        // the end of the scope.
        bytes = SecretBytes{sizeof kSecretMarker};
        const SecretBytes field = text.ToField(sizeof kSecretMarker * 2);
        EXPECT_EQ(FreedBlocksWithMarker(), 0) << "when it grows or is replaced";
    }
    EXPECT_EQ(FreedBlocksWithMarker(), 0) << "when it goes";

    // Proves that the watch works. The text is too long to be stored inside the string object, and
    // clearing it overwrites just the first unit, so the marker is still in the block when the
    // temporary is destroyed.
    std::u16string{u"left behind on purpose: zqxj"}.clear();
    EXPECT_EQ(FreedBlocksWithMarker(), 1);
}

}  // namespace
