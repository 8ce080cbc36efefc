#include "update/net/tcp_connection.h"

#include <algorithm>

namespace {

constexpr uint8_t kTimeToLive = 128;
constexpr uint32_t kSegmentSize = 4096;
constexpr EFI_TCP4_OPTION kOptions{
    .ReceiveBufferSize = 65535,
    .SendBufferSize = 65535,
    .MaxSynBackLog = 5,
    .ConnectionTimeout = 15,
    .DataRetries = 12,
    .FinTimeout = 2,
    .TimeWaitTimeout = 1,
    .KeepAliveProbes = 6,
    .KeepAliveTime = 7200,
    .KeepAliveInterval = 30,
    .EnableNagle = true,
};

constexpr uint64_t kConnectTimeoutMs = 20'000;  // Only for a stack that ignores its own.
// A server that has sent nothing for so long is taken for gone, also in the middle of a transfer.
constexpr uint64_t kSilenceTimeoutMs = 30'000;
constexpr uint64_t kCloseTimeoutMs = 3'000;

constexpr ChildTraces kTcpTraces{
    .locate = {"Locate Tcp4 Binding Protocol\n", "Locate Tcp4 Binding Protocol Fail\n"},
    .create = {"Create Tcp Instance\n", "Create Tcp Instance Fail\n"},
    .open = {"Open Tcp Protocol\n", "Open Tcp Protocol Fail\n"},
    .closed = "Debug: Close TCP4 Protocol\ngBS->CloseProtocol(Tcp4) = %r\n",
    .destroyed = "Debug: Destroy child\nTcpSb->DestroyChild() = %r\n",
    .destroyedWell = "Debug: Destroy child success\n",
};

}  // namespace

EFI_STATUS TcpConnection::Configure(const Target& target) {
    Trace("Open Protocol\nDeviceHandle=%x\n", target.device);
    EFI_STATUS status = tcp_.Open(target.device, target.agent, kTcpTraces);
    if (Failed(status, "Open Tcp4 Protocol Fail\n")) return status;
    Trace("Initialize Instance Data\n");
    status = completion_.Created();
    if (EFI_ERROR(status)) {
        Trace("InitializeInstanceData() error, close events\nInitialize Instance Data Fail\n");
        tcp_.Close();
        return status;
    }

    Trace("Configure Instance\n");
    TraceAddress("RemoteAddr = %d.%d.%d.%d \n", target.ends.RemoteAddress);
    Trace("RemotePort = %d\n", target.ends.RemotePort);
    const EFI_TCP4_CONFIG_DATA config{
        .TimeToLive = kTimeToLive, .AccessPoint = target.ends, .ControlOption = &kOptions};
    status = tcp_->Configure(tcp_.Get(), &config);
    if (Failed(status, "TCP Configure Fail\nConfigure Instance Fail\n")) return status;

    Trace("HTTP Route\n");
    status = AddRoutes(tcp_.Get(), target.routes, "TCP Add Route Fail, Status = %r\n");
    Failed(status, "HTTP add route table fail\n");
    return status;
}

EFI_STATUS TcpConnection::Connect(const Target& target) {
    EFI_TCP4_CONNECTION_TOKEN token{};
    EFI_STATUS status = Configure(target);
    if (!EFI_ERROR(status)) {
        Trace("TCP Connect\n");
        completion_.Arm(token.CompletionToken);
        status = tcp_->Connect(tcp_.Get(), &token);
        Trace(EFI_ERROR(status) ? "Connect to Server Fail\n" : "Tcp4->Connect success\n");
    }
    status = Finish(status, token.CompletionToken, kConnectTimeoutMs);
    Failed(status, "Connect to Flag Fail=%r\n");
    return status;
}

EFI_STATUS TcpConnection::Finish(EFI_STATUS queued, const EFI_TCP4_COMPLETION_TOKEN& token, uint64_t milliseconds) {
    completed_ = false;
    EFI_STATUS status = queued;
    if (!EFI_ERROR(status)) {
        bool cancelled = false;
        completed_ = PollUntil(milliseconds,
                               [&] {
                                   cancelled = keepWaiting && !keepWaiting();
                                   if (!cancelled && !completion_.Done()) tcp_->Poll(tcp_.Get());
                                   return cancelled || completion_.Done();
                               }) &&
                     !cancelled;
        status = cancelled ? EFI_ABORTED : completed_ ? token.Status : EFI_TIMEOUT;
    }
    if (EFI_ERROR(status)) Abort();
    return status;
}

EFI_STATUS TcpConnection::Send(std::string_view text) {
    if (!tcp_) return EFI_NOT_STARTED;
    Bytes bytes = ToBytes(BytesOfElements(text));
    const auto size = static_cast<uint32_t>(bytes.size());
    Trace("Tcp4pack->TxData.DataLength = %d\n", size);
    EFI_TCP4_TRANSMIT_DATA data{
        .Push = true, .DataLength = size, .FragmentCount = 1, .FragmentTable = {{size, bytes.data()}}};
    EFI_TCP4_IO_TOKEN token{.Packet = {.TxData = &data}};
    completion_.Arm(token.CompletionToken);
    const EFI_STATUS status = Finish(tcp_->Transmit(tcp_.Get(), &token), token.CompletionToken, kSilenceTimeoutMs);
    if (completed_) {
        Trace("Tcp4pack->TxFlag set\n");
        Trace("Tcp4pack->TransmitToken.CompletionToken.Status = %X\n", token.CompletionToken.Status);
    }
    return status;
}

EFI_STATUS TcpConnection::Receive(ByteView& segment) {
    if (!tcp_) return EFI_NOT_STARTED;
    received_.resize(kSegmentSize);
    EFI_TCP4_RECEIVE_DATA data{
        .DataLength = kSegmentSize, .FragmentCount = 1, .FragmentTable = {{kSegmentSize, received_.data()}}};
    EFI_TCP4_IO_TOKEN token{.Packet = {.RxData = &data}};
    completion_.Arm(token.CompletionToken);
    const EFI_STATUS status = Finish(tcp_->Receive(tcp_.Get(), &token), token.CompletionToken, kSilenceTimeoutMs);
    segment = ByteView{received_}.first(EFI_ERROR(status) ? 0 : std::min(data.DataLength, kSegmentSize));
    return status;
}

EFI_STATUS TcpConnection::Close() {
    if (!tcp_) return EFI_SUCCESS;
    EFI_TCP4_CLOSE_TOKEN token{};
    completion_.Arm(token.CompletionToken);
    const EFI_STATUS status = Finish(tcp_->Close(tcp_.Get(), &token), token.CompletionToken, kCloseTimeoutMs);
    Failed(status, "Tcp4->Close() = %r\n");
    Abort();
    return status;
}
