// One outgoing TCP connection over the platform's stack. Every wait on it is bounded.
#pragma once

#include "uefi/protocol/tcp4.h"
#include "update/net/transport.h"

class TcpConnection {
public:
    struct Target {
        EFI_HANDLE device;
        EFI_HANDLE agent;
        EFI_TCP4_ACCESS_POINT ends;
        std::vector<EFI_IP4_ROUTE_TABLE> routes;
    };

    /// Gives up any earlier connection.
    EFI_STATUS Connect(const Target& target);

    /// A failure of either aborts the connection.
    EFI_STATUS Send(std::string_view text);
    /// The bytes last until the next call.
    EFI_STATUS Receive(ByteView& segment);

    EFI_STATUS Close();
    void Abort() { tcp_.Close(); }

    /// Whether the last request was queued and came back, with whatever status.
    bool Completed() const { return completed_; }

    /// Asked again and again while a request waits, at the caller's priority, where it may draw. False gives the
    /// connection up, and the request ends with EFI_ABORTED.
    bool (*keepWaiting)() = nullptr;

private:
    EFI_STATUS Configure(const Target& target);
    /// Waits for a request that returned `queued`, and aborts the connection unless both went well.
    EFI_STATUS Finish(EFI_STATUS queued, const EFI_TCP4_COMPLETION_TOKEN& token, uint64_t milliseconds);

    Bytes received_;
    bool completed_ = false;
    Completion completion_;
    ServiceChild<EFI_TCP4_PROTOCOL> tcp_;
};
