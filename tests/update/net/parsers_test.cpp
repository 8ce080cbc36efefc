/*
 * Feeds the network parsers hand-made messages: DNS answers, HTTP responses, the release index,
 * ZIP archives and typed addresses. Most cases start from input that is accepted and spoil one
 * thing, so a refusal points at that one rule. Cutting a valid message at every length checks that
 * no parser takes a partial one as whole.
 */
#include <gmock/gmock.h>

#include "tests/platform/platform.h"
#include "tests/update/zip_archive.h"
#include "uefi/base/text.h"
#include "update/net/dns_message.h"
#include "update/net/http_message.h"
#include "update/net/interfaces.h"
#include "update/net/update_index.h"
#include "update/net/zip.h"

using namespace std::literals;

namespace {

struct NetworkParsers : testing::Test {
    NetworkParsers() { platform::PowerOn(); }
};

// Turns a query into a response by appending records and overwriting the flags at offset 2 and the
// answer count at offset 6. The swap gives network byte order on a little-endian host: 0x8180 is
// stored as 81 80.
Bytes DnsAnswer(ByteView query, uint16_t flags, uint16_t count, std::string_view records) {
    Bytes answer = ByteWriter{}.Append(query).Append(BytesOfElements(records)).Take();
    WriteAt(answer, 2, __builtin_bswap16(flags));
    WriteAt(answer, 6, __builtin_bswap16(count));
    return answer;
}

TEST_F(NetworkParsers, DnsAnswerGivesItsFirstAddressOrNone) {
    const Bytes query = *DNS_BuildQuery(0x1234, "a.example");
    EXPECT_EQ(query, ToBytes(BytesOfElements("\x12\x34\1\0\0\1\0\0\0\0\0\0\1a\7example\0\0\1\0\1"sv)));
    // The name is the label "b" followed by a pointer to offset 14, where "example" starts in the
    // question; the data is 192.0.2.7. The literal needs its s suffix, as a plain string would end
    // at the first zero byte.
    const auto address = "\1b\xC0\x0E\0\1\0\1\0\0\0\0\0\4\xC0\0\2\7"s;
    // An alias record with 0x90, or 144, data bytes. The parser has to step over it to reach the
    // address, and a length byte read as signed would go wrong here.
    const auto longAlias = "\xC0\x0C\0\5\0\1\0\0\0\0\0\x90"s + std::string(0x90, 'x');
    const Bytes good = DnsAnswer(query, 0x8180, 2, longAlias + address);
    EXPECT_EQ(DNS_CheckAnswer(query, good), (EFI_IPv4_ADDRESS{192, 0, 2, 7}));

    // Every shorter prefix must be refused, down to the empty one.
    for (size_t size = 0; size < good.size(); ++size) EXPECT_FALSE(DNS_CheckAnswer(query, ByteView{good}.first(size)));
    EXPECT_FALSE(DNS_CheckAnswer(*DNS_BuildQuery(0x1235, "a.example"), good));
    EXPECT_FALSE(DNS_CheckAnswer(*DNS_BuildQuery(0x1234, "b.example"), good));
    EXPECT_FALSE(DNS_CheckAnswer(query, DnsAnswer(query, 0x0180, 1, address))) << "not a response";
    EXPECT_FALSE(DNS_CheckAnswer(query, DnsAnswer(query, 0x8183, 0, ""))) << "no such name";
    // The type's low byte is 1, the same as an address record's, so both bytes have to be
    // compared.
    EXPECT_FALSE(DNS_CheckAnswer(query, DnsAnswer(query, 0x8180, 1, "\xC0\x0C\1\1\0\1\0\0\0\0\0\4abcd"sv)))
        << "type 257";
    EXPECT_FALSE(DNS_CheckAnswer(query, DnsAnswer(query, 0x8180, 1, longAlias + address)))
        << "the address record lies beyond the answer count";
    const auto longLabel = "\x3F"s + std::string(63, 'y') + "\xC0\x0C\0\1\0\1\0\0\0\0\0\4\xC0\0\2\x09"s;
    EXPECT_EQ(DNS_CheckAnswer(query, DnsAnswer(query, 0x8180, 1, longLabel)), (EFI_IPv4_ADDRESS{192, 0, 2, 9}))
        << "a name whose label has the longest length";
    EXPECT_FALSE(DNS_BuildQuery(1, "a..example"));
}

TEST_F(NetworkParsers, HttpResponseMayBeCutAnywhere) {
    // X-Content-Length must not pass for the real header, whose name is in mixed case and whose
    // value has no space before it and one after it.
    const auto text = "HTTP/1.1 200 OK\r\nX-Content-Length: 9\r\ncontent-LENGTH:5 \r\n\r\nhello"sv;
    // Each cut holds back at least the last byte, so the first piece can never complete the
    // response; a cut of 0 feeds an empty piece first.
    for (size_t cut = 0; cut < text.size(); ++cut) {
        HttpResponse response;
        EXPECT_NE(response.Feed(BytesOfElements(text.substr(0, cut))), HttpResponse::State::Complete);
        ASSERT_EQ(response.Feed(BytesOfElements(text.substr(cut))), HttpResponse::State::Complete);
        EXPECT_EQ(AsciiField(response.TakeBody()), "hello");
    }
}

TEST_F(NetworkParsers, HttpRefusesWhatItCannotTakeAsTheFile) {
    // Each response carries the one-byte body "x", so only the header can be the cause of a
    // refusal.
    for (const std::string& header : {
             "HTTP/1.1 404 Not Found\r\nContent-Length: 1"s,
             "HTTP/1.1 206 Partial Content\r\nContent-Length: 1"s,
             "ICY 200 OK\r\nContent-Length: 1"s,
             "HTTP/1.1 200 OK"s,
             "HTTP/1.1 200 OK\r\nContent-Length: 99999999999"s,
             "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Encoding: gzip"s,
             "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding: chunked"s,
             "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nX: " + std::string(20'000, 'x'),
         }) {
        EXPECT_EQ(HttpResponse{}.Feed(BytesOfElements(header + "\r\n\r\nx")), HttpResponse::State::Refused)
            << header.substr(0, 80);
    }
    // In order: a line break that would add a header, a space that would end the path early, a
    // missing leading slash, and a path of 1001 characters.
    for (const std::string& path : {"/a\r\nHost: b"s, "/a b"s, "a"s, "/" + std::string(1000, 'a')}) {
        EXPECT_FALSE(BuildHttpRequest("host", path));
    }
}

TEST_F(NetworkParsers, HttpStatusCodeIsThreeDigitsThenASpaceOrTheLineEnd) {
    // The protocol name may be in either case. One of the refused codes, 20O, ends in the letter O
    // instead of a zero.
    const std::pair<std::string_view, bool> lines[] = {
        {"HTTP/1.1 200 OK", true},   {"HTTP/1.0 200", true},    {"http/1.1 200 ", true},
        {"HTTP/1.1 2000 OK", false}, {"HTTP/1.1 20 OK", false}, {"HTTP/1.1 20O OK", false},
        {"HTTP/1.1 +20 OK", false},  {"HTTP/1.1 200OK", false}, {"HTTP/1.1  200 OK", false},
        {"HTTP/1.1200 OK", false},   {"HTTP/11 200 OK", false}, {"HTTP/1.1 200\tOK", false},
    };
    for (const auto& [line, taken] : lines) {
        HttpResponse response;
        const std::string text = std::string{line} + "\r\nContent-Length: 1\r\n\r\nx";
        EXPECT_EQ(response.Feed(BytesOfElements(text)),
                  taken ? HttpResponse::State::Complete : HttpResponse::State::Refused)
            << line;
    }
}

TEST_F(NetworkParsers, IndexCountsOnlyCompleteReleases) {
    const auto release = [](int version, std::string path) {
        return "<version>\t" + std::to_string(version) + "\r\n<release-date> 22/01/2018\r\n" + path;
    };
    // The 3900 entry has no path, so it must not win although its number is the highest. Of the
    // two 3803 entries, the first one is expected.
    const auto releases = AnalyzeIdx(BytesOfElements(
        release(3801, "<path>/a/old.zip\n") + release(3803, "<path> \\pub\\mb\\new.zip\r\n") +
        release(3803, "<path>/same.zip\r\n") + release(3900, "") + release(3802, "<path>/late.zip\r\n")));
    ASSERT_EQ(releases.size(), 3u);
    EXPECT_EQ(releases[0].Name, u"old.zip");
    // The date 22/01/2018 becomes 18, 1, 22, and the path is split into file name and folder with
    // its backslashes kept.
    EXPECT_THAT(NewestRelease(releases), testing::FieldsAre(u"new.zip", 3803, 18, 1, 22, u"\\pub\\mb"));

    // A path needs a slash, and one on the following line must not be borrowed for it.
    EXPECT_TRUE(AnalyzeIdx(BytesOfElements(release(1, "<path>none\r\n/next/line"))).empty());
    std::string many;
    // Of 21 releases only the first 20 are kept, so the newest found is 20 and not 21.
    for (int version = 1; version <= 21; ++version) many += release(version, "<path>/a\r\n");
    EXPECT_EQ(NewestRelease(AnalyzeIdx(BytesOfElements(many))).Version, 20u);
}

TEST_F(NetworkParsers, ZipMemberIsCheckedAndLosesItsFolders) {
    const Bytes data(5000, 'b');
    // Both kinds of slash separate folders. A last part that is "..", or that names a drive,
    // leaves an empty name, yet the data is still unpacked.
    const std::pair<const char*, const char16_t*> names[] = {
        {"A.CAP", u"A.CAP"}, {"EFI/BOOT\\BOOTX64.EFI", u"BOOTX64.EFI"}, {"a/..", u""}, {"fs0:x", u""}, {"", u""}};
    for (const auto& [stored, expected] : names) {
        ZipMember member;
        ASSERT_EQ(Unzip_ROM(ZipArchive(stored, data), member), EFI_SUCCESS);
        EXPECT_EQ(member.name, expected);
        EXPECT_EQ(member.data, data);
    }

    Bytes archive = ZipArchive("A.CAP", data);
    ZipMember member;
    for (size_t size = 0; size < archive.size(); ++size) {
        EXPECT_TRUE(EFI_ERROR(Unzip_ROM(ByteView{archive}.first(size), member)));
    }
    archive[14] ^= 0x10;  // The stored checksum.
    EXPECT_EQ(Unzip_ROM(archive, member), EFI_CRC_ERROR);
}

TEST_F(NetworkParsers, AddressTextIsTakenWholeOrNotAtAll) {
    EFI_IPv4_ADDRESS address{};
    vexahttp.HTTP_TextToIpv4(u" \t192.0.2.255\r\n", &address);
    // The bad texts are parsed into the same variable, so the check below also proves that none of
    // them changed it.
    for (const auto* bad : {u"1.2.3.256", u"1.2.3", u"1.2..4", u"1.2.3.4x", u""})
        vexahttp.HTTP_TextToIpv4(bad, &address);
    EXPECT_EQ(address, (EFI_IPv4_ADDRESS{192, 0, 2, 255}));
}

}  // namespace
