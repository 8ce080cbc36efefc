// PPPoE and PPP frames: each piece of the input is a raw frame, discovery tags, a session payload, or a timer tick.
#include "tests/platform/platform.h"
#include "tests/update/pppoe_bench.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::PowerOn();
    PppoeBench bench;
    ByteReader in{{data, size}};
    in.U8() % 4 == 0 ? bench.client.StartDiscovery() : bench.OpenSession();
    while (!in.AtEnd()) {
        const uint8_t kind = in.U8() % 6;
        const Bytes piece = ToBytes(in.Bytes(in.U8()));
        if (kind == 0) bench.client.Receive_PPPOE_Frame(piece);
        if (kind == 1) bench.Receive(PppoeCode::Pado, 0, piece);
        if (kind == 2) bench.Receive(PppoeCode::Pads, PppoeBench::kSession, piece);
        if (kind == 3) bench.client.PPPOE_TimerCallback();
        if (kind >= 4) bench.Receive(PppoeCode::Session, PppoeBench::kSession, piece);
    }
    for (const Bytes& frame : bench.sent) {
        if (!ReadPppoeFrame(frame)) __builtin_trap();
    }
    return 0;
}
