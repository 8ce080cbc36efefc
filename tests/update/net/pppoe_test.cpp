/*
 * Drives the PPPoE client by hand through discovery, LCP, authentication and IPCP. The test plays
 * the peer: it feeds in a packet, then takes the client's oldest unread frame and compares it as
 * hexadecimal text. Time passes only through direct calls of the timer callback, so repeats and
 * timeouts can be counted exactly. Frames stay queued until taken, so a case that skips an answer
 * has to clear or count it.
 */
#include <gmock/gmock.h>

#include "tests/platform/platform.h"
#include "tests/platform/reports.h"
#include "tests/update/pppoe_bench.h"
#include "uefi/base/format.h"

using testing::MatchesRegex;
using Phase = PPP_SERVICE::Phase;
using State = PppoeClient::State;

namespace {

// A base class so that its constructor runs before the bench builds its client. It must stay ahead
// of PppoeBench in the list of bases.
struct PoweredOn {
    PoweredOn() { platform::PowerOn(); }
};

/// PPP payloads are written in hexadecimal: protocol, code, identifier, length, data.
struct Pppoe : testing::Test, PoweredOn, PppoeBench {
    // Spaces are only for reading and are dropped, then each pair of digits becomes a byte: "C021
    // 01" is sent as C0 21 01.
    void Peer(std::string hex) {
        std::erase(hex, ' ');
        Bytes payload;
        for (size_t i = 0; i < hex.size(); i += 2) payload.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
        Receive(PppoeCode::Session, kSession, payload);
    }

    // Gives an empty string when the client sent nothing, which is how the cases express silence.
    // The expected texts are in capitals, so they rely on Format writing %x that way.
    std::string Answer() {
        std::string hex;
        for (const uint8_t byte : TakePayload()) hex += Format("%02x", byte);
        return hex;
    }

    /// The peer's request has the options; the client's has identifier 1.
    void OpenLcp(const std::string& options) {
        OpenSession();
        // The length covers the four header bytes and the options: "0304C023" is 8 digits, so 4
        // bytes, and the field becomes 0008. The options must hold no spaces, since their digits
        // are counted as they stand.
        Peer(Format("C021 01 05 %04x", 4 + options.size() / 2) + options);
        // Drops the client's own LCP frames, so that what a test reads next was sent after LCP
        // opened.
        sent.clear();
        Peer("C021 02 01 0004");
    }

    void Tick(int count) {
        while (count-- > 0) client.PPPOE_TimerCallback();
    }

    PPP_SERVICE& ppp = client.Ppp();
};

TEST_F(Pppoe, DiscoveryIgnoresUnfitOffersAndGivesUpAfterSixRequests) {
    client.StartDiscovery();
    const Bytes stale = TakeOffer();
    Tick(1);
    // Only looks at the frame and leaves it queued, because the next line takes the same one.
    // Without a concentrator's name it is no valid offer.
    const Bytes unnamed = ToBytes(ReadPppoeFrame(sent.front())->payload);
    const Bytes good = TakeOffer();
    Bytes otherService = good;
    // The service name is the first tag, behind a 4-byte tag header, so this turns BIOS into XIOS.
    otherService[4] = 'X';
    const Bytes withError = ByteWriter{}.Append(good).Be16(0x0203).Be16(0).Take();
    // The last tag claims one byte of data, but the payload ends there.
    const Bytes overlong = ByteWriter{}.Append(good).Be16(0x0104).Be16(1).Take();
    for (const Bytes& tags : {stale, unnamed, otherService, withError, overlong}) Receive(PppoeCode::Pado, 0, tags);
    // The tags are good, but an offer must carry session 0.
    Receive(PppoeCode::Pado, 1, good);
    EXPECT_EQ(client.PPPOEState(), State::PadiSent);

    Tick(5);
    // Two requests were taken from the queue above, so these four make six; the fifth tick gives
    // up instead of sending.
    EXPECT_EQ(sent.size(), 4u);
    EXPECT_EQ(client.PPPOEState(), State::Idle);
}

// The server has already opened a session when it confirms the wrong service, so the client has to
// end that session by its number and not merely ignore it.
TEST_F(Pppoe, SessionForAnotherServiceIsTerminated) {
    client.StartDiscovery();
    Receive(PppoeCode::Pado, 0, TakeOffer());
    Bytes tags = TakePayload();
    tags[4] = 'X';
    Receive(PppoeCode::Pads, kSession, tags);
    const auto frame = ReadPppoeFrame(sent.front());
    EXPECT_EQ(frame->code, PppoeCode::Padt);
    EXPECT_EQ(frame->sessionId, kSession);
    EXPECT_EQ(client.PPPOEState(), State::Idle);
}

TEST_F(Pppoe, LcpAnswersEachKindOfPacket) {
    OpenSession();
    const std::string request = Answer();
    // Request 1 is 14 bytes long: 4 of header, 4 for an MRU of 05D4 (1492) and 6 for the magic
    // number, which is random and so matched by dots.
    EXPECT_THAT(request, MatchesRegex("C0210101000E010405D40506........"));
    const std::string magic = request.substr(request.size() - 8);

    // The byte after C021 is the code: 1 request, 3 nak, 4 reject, 7 code reject, 8 protocol
    // reject, 9 and 0A echo. A nak goes out before a reject, so the first answer leaves the
    // unknown option 63 unmentioned. An echo request with the client's own magic number gets no
    // reply, and neither do packets whose lengths do not add up.
    const std::pair<std::string, std::string> cases[] = {
        {"C021 01 07 000A 0304C227 6302", "C021030700080304C023"},
        {"C021 01 07 0009 0305C22381", "C021030700090305C22305"},
        {"C021 01 07 000A 010405DC 6302", "C021040700066302"},
        {"C021 01 07 000A 0506" + magic, "C0210307000A0506........"},
        {"C021 09 07 0009 11223344 55", "C0210A070009" + magic + "55"},
        {"C021 09 07 0008" + magic, ""},
        {"C021 63 07 0004 FFFF", "C0210707000863070004"},
        {"8057 01 07 0004", "C0210807000A805701070004"},
        {"C021 01 07 0006 0100", ""},
        {"C021 01 07 0FFF 0102", ""},
        {"C021 09 07 0005 11", ""},
        {"0021 4500", ""},
    };
    for (const auto& [packet, answer] : cases) {
        Peer(packet);
        EXPECT_THAT(Answer(), MatchesRegex(answer)) << packet;
    }
    // Rejecting the MRU leaves only the magic number, so request 2 is 000A, or 10, bytes long.
    Peer("C021 04 01 0008 010405D4");
    EXPECT_THAT(Answer(), MatchesRegex("C0210102000A0506........"));

    // The first frame comes from the wrong address and the second belongs to another session.
    Receive(PppoeCode::Session, kSession, Bytes{0xC0, 0x21, 1, 1, 0, 4}, kClient);
    Receive(PppoeCode::Session, kSession + 1, Bytes{0xC0, 0x21, 1, 1, 0, 4});
    EXPECT_TRUE(sent.empty());
}

// 0578 is 1400, which the client adopts; 05D5 is 1493, one more than its own 1492. Only a nak that
// names the latest request counts.
TEST_F(Pppoe, LcpNakOfTheMruChangesTheNextRequest) {
    OpenSession();
    EXPECT_THAT(Answer(), MatchesRegex("C0210101000E010405D40506........"));
    const std::pair<std::string, std::string> cases[] = {
        {"C021 03 01 0008 01040578", "C0210102000E010405780506........"},
        // The peer answers the request before the last one.
        {"C021 03 01 0008 01040500", ""},
        // More than PPPoE carries: the option goes, and stays gone.
        {"C021 03 02 0008 010405D5", "C0210103000A0506........"},
        {"C021 03 03 0008 01040578", "C0210104000A0506........"},
    };
    for (const auto& [nak, request] : cases) {
        Peer(nak);
        EXPECT_THAT(Answer(), MatchesRegex(request)) << nak;
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(Pppoe, PapThenIpcpAdoptsWhatThePeerOffersAndNoTraceHoldsThePassword) {
    OpenLcp("0304C023");
    // The length 000E is 4 header bytes, a length byte with "al", and a length byte with "sesame".
    // Identifiers run on across the protocols, so PAP uses 2 and IPCP starts at 3.
    EXPECT_EQ(Answer(), "C0230102000E02616C06736573616D65");
    Peer("C023 02 02 0005 00");
    EXPECT_EQ(Answer(), "802101030016030600000000810600000000830600000000");
    // The server may refuse a DNS option: the client drops it and asks again for the rest.
    Peer("8021 04 03 000A 830600000000");
    EXPECT_EQ(Answer(), "802101040010030600000000810600000000");
    Peer("8021 03 04 0010 0306CB007102 8106C0000201");
    EXPECT_EQ(Answer(), "8021010500100306CB0071028106C0000201");
    Peer("8021 01 01 000A 0306CB007101");
    // The link is up only when both sides have agreed, so the peer's request comes before its
    // acknowledgement of request 5.
    Peer("8021 02 05 0004");
    EXPECT_EQ(ppp.CurrentPhase(), Phase::Up);
    EXPECT_EQ(ppp.Addresses().LocalAddress(), (EFI_IPv4_ADDRESS{203, 0, 113, 2}));
    EXPECT_EQ(ppp.Addresses().PrimaryDns(), (EFI_IPv4_ADDRESS{192, 0, 2, 1}));

    const std::string& log = platform::DebugText();
    EXPECT_THAT(log, testing::HasSubstr("\nC0 21 01 01 00 0E 01 04 05 D4 05 06"));
    EXPECT_THAT(log, testing::HasSubstr("\nC0 23 01 02 00 0E 02 61 6C 06 ** ** ** ** **\n**\n"));
    // These are the first three bytes of "sesame" in the dump's format.
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("73 65 73")));
}

TEST_F(Pppoe, FrameTracesMaskWhatWouldGiveTheSecretAway) {
    const std::pair<std::string, std::string> cases[] = {
        {"C023 01 02 000E 02 616C 06 736573616D65", "C0 23 01 02 00 0E 02 61 6C 06 ** ** ** ** **\n**\n"},
        // The peer quotes the request that it does not understand.
        {"C021 08 03 0014 C023 01 02 000E 02 616C 06 736573616D65",
         "C0 21 08 03 00 14 C0 23 01 02 00 0E 02 61 6C\n06 ** ** ** ** ** **\n"},
        // The value of a response is a digest of the secret.
        {"C223 02 09 0017 10 7047A7AFF630F4A92102C40A23C9CE71 616C",
         "C2 23 02 09 00 17 10 ** ** ** ** ** ** ** **\n** ** ** ** ** ** ** ** 61 6C\n"},
        {"C223 01 09 0007 02 0102", "C2 23 01 09 00 07 02 01 02\n"},
        // Cut short, it still shows nothing of the password.
        {"C023 01 02 000A 02 616C 06 7365", "C0 23 01 02 00 0A 02 61 6C 06 ** **\n"},
    };
    for (const auto& [payload, dump] : cases) {
        // Only text logged after this point is searched, so an earlier case cannot satisfy a later
        // one. A dump line holds 15 bytes, which is where the expected texts break.
        const size_t start = platform::DebugText().size();
        Peer(payload);
        EXPECT_THAT(platform::DebugText().substr(start), testing::HasSubstr("\n" + dump)) << payload;
    }
}

TEST_F(Pppoe, ChapAnswersWithMd5AndAFailureEndsTheLink) {
    OpenLcp("0305C22305");
    // The value claims 255 bytes while two follow, so the challenge is dropped without a reply.
    Peer("C223 01 09 0007 FF 0102");
    EXPECT_EQ(Answer(), "") << "the value does not fit";
    Peer("C223 01 09 0007 02 0102");
    // The 16 digest bytes are the MD5 of the identifier, the password and the challenge; the login
    // name follows them.
    EXPECT_EQ(Answer(), "C22302090017107047A7AFF630F4A92102C40A23C9CE71616C");
    Peer("C223 04 09 0004");
    EXPECT_TRUE(ppp.HasFailed());
    EXPECT_EQ(ppp.CurrentPhase(), Phase::Chap);
}

TEST_F(Pppoe, WithoutAuthenticationIpcpStartsAtOnceAndIsRepeatedUntilItTimesOut) {
    OpenLcp("");
    Tick(100);
    // The queue was cleared before IPCP began, so all six frames are its own, and 100 ticks add no
    // more.
    EXPECT_EQ(sent.size(), 6u);
    EXPECT_TRUE(ppp.HasFailed());
    EXPECT_EQ(ppp.CurrentPhase(), Phase::Ipcp);
}

TEST_F(Pppoe, IpcpRejectsUnknownSuggestionsAndAsksAgainWithTheKnownOnes) {
    OpenLcp("");
    EXPECT_EQ(Answer(), "802101020016030600000000810600000000830600000000");
    Peer("8021 03 02 0010 0306CB007102 0206002D0F01");
    // The unknown option is rejected at once, but the corrected request waits for the timer.
    EXPECT_EQ(Answer(), "80210402000A0206002D0F01");
    EXPECT_TRUE(sent.empty());
    Tick(4);
    EXPECT_EQ(Answer(), "8021010300160306CB007102810600000000830600000000");
}

// Unlike a DNS option, the address cannot be given up, so its rejection ends the attempt.
TEST_F(Pppoe, RejectedAddressFailsTheLink) {
    OpenLcp("");
    Peer("8021 04 02 000A 030600000000");
    EXPECT_TRUE(ppp.HasFailed());
}

}  // namespace
