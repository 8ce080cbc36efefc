// A PPPoE client on a wire whose other end is the test.
#pragma once

#include <deque>

#include "update/net/ppp/pppoe_client.h"

class PppoeBench : public EthernetPort {
public:
    static constexpr MacAddress kClient{2, 0, 0, 0, 0, 1}, kServer{2, 0, 0, 0, 0, 2};
    static constexpr uint16_t kSession = 0x0102;
    static constexpr PPPOE_CONFIG kConfig{.ServiceName = "BIOS",
                                          .ServiceNameLength = 4,
                                          .Mru = kPppoeMru,
                                          .SendMru = true,
                                          .LoginNameLength = 2,
                                          .LoginPasswordLength = 6,
                                          .Login_Name = "al",
                                          .Login_Password = "sesame"};

    void Receive(PppoeCode code, uint16_t session, ByteView payload, const MacAddress& source = kServer) {
        const uint16_t type = code == PppoeCode::Session ? kEtherTypePppoeSession : kEtherTypePppoeDiscovery;
        client.Receive_PPPOE_Frame(WritePppoeFrame({kClient, source, type, code, session, payload}).View());
    }

    /// The payload of the client's oldest frame that has not been taken; empty when there is none.
    Bytes TakePayload() {
        if (sent.empty()) return {};
        const Bytes payload = ToBytes(ReadPppoeFrame(sent.front())->payload);
        sent.pop_front();
        return payload;
    }

    /// The tags of the client's request, with a concentrator's name.
    Bytes TakeOffer() {
        ByteWriter tags;
        PPPOE_AddTag(tags.Append(TakePayload()), TagType::AcName, BytesOf('a'));
        return tags.Take();
    }

    void OpenSession() {
        client.StartDiscovery();
        Receive(PppoeCode::Pado, 0, TakeOffer());
        Receive(PppoeCode::Pads, kSession, TakePayload());
        client.Ppp().Start();
    }

    std::deque<Bytes> sent;
    PppoeClient client{*this, kConfig};

private:
    MacAddress Address() const override { return kClient; }
    void Transmit(SecretBytes frame) override { sent.push_back(ToBytes(frame.View())); }
    void SelectEtherType(uint16_t) override {}
};
