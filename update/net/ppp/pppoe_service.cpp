// The PPPoE interface: the client over a managed-network child of one device.
#include <cstring>
#include <memory>

#include "uefi/build_settings.h"
#include "uefi/protocol/managed_network.h"
#include "update/net/ppp/pppoe_client.h"
#include "update/net/transport.h"

/// Frames and ticks reach the client at TPL_CALLBACK, so everything else that touches it raises the priority too.
class PPPOE_SERVICE final : EthernetPort {
public:
    ~PPPOE_SERVICE() { Stop(); }

    EFI_STATUS Open(EFI_HANDLE device, EFI_HANDLE agent, const PPPOE_CONFIG& config);
    EFI_STATUS Discover();
    EFI_STATUS RunSession(EFI_IPv4_ADDRESS& local, EFI_IPv4_ADDRESS& dns);
    void Stop();

private:
    MacAddress Address() const override { return *ReadAt<MacAddress>(mode_.CurrentAddress); }
    void Transmit(SecretBytes frame) override;
    void SelectEtherType(uint16_t etherType) override {
        Failed(PPPOE_ConfigureMnp(etherType), "Mnp Configuration Data Fail = %r\n");
    }

    EFI_STATUS PPPOE_EnvironmentInit(EFI_HANDLE device);
    EFI_STATUS PPPOE_ConfigureMnp(uint16_t etherType);
    EFI_STATUS ArmReceive();
    void PPPOE_ReceiveCallback();
    EFI_STATUS Init_MnpConfig() const;

    /// The client's own ticks bound the wait, but the user may give it up sooner (gNetWaitTurn): then false.
    template <typename Condition>
    bool WaitWhile(Condition condition);

    EFI_HANDLE agent_ = nullptr;
    EFI_SIMPLE_NETWORK_MODE mode_{};
    std::optional<PppoeClient> client_;
    Event timer_;
    Event received_;
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN receiveToken_{};
    ServiceChild<EFI_MANAGED_NETWORK_PROTOCOL> mnp_;
    ServiceChild<EFI_IP4_PROTOCOL> ip_;
};

namespace {

constexpr ChildTraces kMnpTraces{
    .locate = {"", "Locate Mnp Service Binding Fail = %r\n"},
    .create = {"Create Mnp Child Handle\n", "Create Mnp Child Fail= %r\n"},
    .open = {"", "Open Mnp Protocol Fail= %r\n"},
};
constexpr ChildTraces kIpTraces{
    .locate = {"", "Locate Ip Service Binding Protocol Fail= %r\n"},
    .create = {"", "Create Ip Child Handle Fail = %r\n"},
    .open = {"", "Open Ip Protocol Fail= %r\n"},
};

/// A frame on its way out, which frees itself when the device is done with it.
struct Transmission {
    SecretBytes frame;
    Event done = Event::OnSignal([](EFI_EVENT, void* self) { delete static_cast<Transmission*>(self); }, this);
    EFI_MANAGED_NETWORK_TRANSMIT_DATA data{};
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN token{done.Get(), EFI_NOT_READY, {.TxData = &data}};
};

std::unique_ptr<PPPOE_SERVICE> gService;

EFI_STATUS SessionFailure(PPP_SERVICE::Phase phase) {
    using enum PPP_SERVICE::Phase;
    Trace(phase == Pap ? "PAP_FAIL\n" : phase == Chap ? "CHAP_FAIL\n" : phase == Ipcp ? "IPCP_FAIL\n" : "LCP_FAIL\n");
    return phase == Pap || phase == Chap ? EFI_INVALID_PARAMETER : EFI_UNSUPPORTED;
}

void TraceMac(std::string_view format, const MacAddress& mac) {
    Trace(format, mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

uint8_t AccountLength(ByteView field) {
    ByteReader in{field.first(PPPOE_CONFIG::kMaximumAccountLength)};
    uint8_t length = 0;
    while (in.U8() != 0) ++length;
    return length;
}

void FillConfig(PPPOE_CONFIG& config) {
    Trace("Init PPPOE Configuratrion Table\n");
    config.ServiceName = gBuildSettings.pppoeServiceName;
    config.ServiceNameLength = static_cast<uint32_t>(std::strlen(config.ServiceName));
    config.Mru = kPppoeMru;
    config.SendAccm = false;
    config.SendMru = true;
    config.LoginNameLength = AccountLength(BytesOf(config.Login_Name));
    config.LoginPasswordLength = AccountLength(BytesOf(config.Login_Password));
    Trace("ConfigPtr->Login_Name = %a\n", AsciiField(BytesOf(config.Login_Name)));
}

EFI_STATUS PPPOE_DeviceHandle(VEXA_PPPOE_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
    return ListDevices(EFI_MANAGED_NETWORK_PROTOCOL::kServiceGuid, count, handles,
                       "Error: Locate Handle Buffer = %r\n");
}

EFI_STATUS PPPOEInit(VEXA_PPPOE_PROTOCOL* self, EFI_HANDLE device, PPPOE_SERVICE** service, PPPOE_CONFIG* config) {
    Trace("PPPOE Start\n");
    if (!device) return EFI_ABORTED;
    FillConfig(*config);
    gService = std::make_unique<PPPOE_SERVICE>();
    *service = gService.get();
    return gService->Open(device, self->ImageHandle, *config);
}

EFI_STATUS PPPOE_Discovery(VEXA_PPPOE_PROTOCOL*, PPPOE_SERVICE* service) { return service->Discover(); }

EFI_STATUS PPPOE_Session(VEXA_PPPOE_PROTOCOL*, PPPOE_SERVICE* service, EFI_IPv4_ADDRESS* local, EFI_IPv4_ADDRESS* dns) {
    return service->RunSession(*local, *dns);
}

EFI_STATUS PPPOE_Stop(VEXA_PPPOE_PROTOCOL*, PPPOE_SERVICE* service) {
    Trace("PPPOE_Stop start\n");
    if (service) service->Stop();
    return EFI_SUCCESS;
}

}  // namespace

VEXA_PPPOE_PROTOCOL vexapppoe{
    .DeviceHandle = PPPOE_DeviceHandle,
    .PPPOEInit = PPPOEInit,
    .Discovery = PPPOE_Discovery,
    .Session = PPPOE_Session,
    .Stop = PPPOE_Stop,
};

EFI_STATUS PPPOE_SERVICE::Open(EFI_HANDLE device, EFI_HANDLE agent, const PPPOE_CONFIG& config) {
    agent_ = agent;
    EFI_STATUS status = PPPOE_EnvironmentInit(device);
    if (Failed(status, "PPPOE Environment Init Fail = %r\n")) return status;
    client_.emplace(static_cast<EthernetPort&>(*this), config);

    timer_ = Event::Timer([](EFI_EVENT, void* client) { static_cast<PppoeClient*>(client)->PPPOE_TimerCallback(); },
                          &*client_, TPL_CALLBACK, status);
    Trace("CreateEvent() = %r\n", status);
    if (!EFI_ERROR(status)) {
        status = timer_.StartPeriodic(PPP_SERVICE::kTickMs);
        Failed(status, "Set Timer Error, %r\n");
    }
    if (EFI_ERROR(status)) {
        Trace("Init create Callback event = %r\n", status);
        client_.reset();
        return status;
    }
    Trace("PPPOE Environment Success\n");
    return EFI_SUCCESS;
}

EFI_STATUS PPPOE_SERVICE::PPPOE_EnvironmentInit(EFI_HANDLE device) {
    Trace("PPPOE Environment Init\n");
    EFI_STATUS status = mnp_.Open(device, agent_, kMnpTraces);
    if (!EFI_ERROR(status)) status = ip_.Open(device, agent_, kIpTraces);
    if (EFI_ERROR(status)) return status;

    Trace("Include Mnp Configuration Table\n");
    status = PPPOE_ConfigureMnp(kEtherTypePppoeDiscovery);
    if (Failed(status, "Include Mnp Configuration Table Fail = %r\n")) return status;
    Trace("Init PPPOE Address\n");
    status = mnp_->GetModeData(mnp_.Get(), nullptr, &mode_);
    if (!Failed(status, "Get Underlayer Mode(SnpMode) Fail = %r\n")) Trace("End init environment\n");
    return status;
}

EFI_STATUS PPPOE_SERVICE::PPPOE_ConfigureMnp(uint16_t etherType) {
    const EFI_MANAGED_NETWORK_CONFIG_DATA config{.ProtocolTypeFilter = etherType,
                                                 .EnableUnicastReceive = true,
                                                 .EnableBroadcastReceive = true,
                                                 .FlushQueuesOnReset = true};
    return mnp_->Configure(mnp_.Get(), &config);
}

void PPPOE_SERVICE::Transmit(SecretBytes frame) {
    auto* sending = new Transmission{std::move(frame)};
    if (!sending->done) {
        Trace("Create Event Fail\n");
        delete sending;
        return;
    }
    const auto size = static_cast<uint32_t>(sending->frame.Size());
    sending->data = {.DataLength = size - mode_.MediaHeaderSize,
                     .HeaderLength = static_cast<uint16_t>(mode_.MediaHeaderSize),
                     .FragmentCount = 1,
                     .FragmentTable = {{size, sending->frame.View().data()}}};
    if (Failed(mnp_->Transmit(mnp_.Get(), &sending->token), "Mnp Transmit Fail\n")) delete sending;
}

EFI_STATUS PPPOE_SERVICE::ArmReceive() {
    receiveToken_ = {.Event = received_.Get(), .Status = EFI_NOT_READY};
    return mnp_->Receive(mnp_.Get(), &receiveToken_);
}

void PPPOE_SERVICE::PPPOE_ReceiveCallback() {
    Trace("~~PPPOE Frame Received~~\n");
    const EFI_MANAGED_NETWORK_RECEIVE_DATA* data = receiveToken_.Packet.RxData;
    if (Failed(receiveToken_.Status, "Mnp error, Status=%r.\n") || !data) return;
    const auto frame = SecretBytes::Joined(
        {ViewBytes(data->MediaHeader, data->HeaderLength), ViewBytes(data->PacketData, data->DataLength)});
    gBS->SignalEvent(data->RecycleEvent);
    client_->Receive_PPPOE_Frame(frame.View());
    ArmReceive();
}

template <typename Condition>
bool PPPOE_SERVICE::WaitWhile(Condition condition) {
    constexpr size_t kPauseMicroseconds = 100;
    const auto holds = [&condition] {
        const RaisedTpl lock{TPL_CALLBACK};
        return condition();
    };
    while (holds()) {
        if (gNetWaitTurn && !gNetWaitTurn()) return false;
        mnp_->Poll(mnp_.Get());
        gBS->Stall(kPauseMicroseconds);
    }
    return true;
}

EFI_STATUS PPPOE_SERVICE::Discover() {
    using enum PppoeClient::State;
    Trace("PPPOE Discovery Phase\n");
    if (!client_) return EFI_NOT_STARTED;
    if (received_) {
        Trace("EFI ALREADY STARTED\n");
        return EFI_ALREADY_STARTED;
    }
    {
        const RaisedTpl lock{TPL_CALLBACK};
        received_ = Event::OnSignal(
            [](EFI_EVENT, void* self) { static_cast<PPPOE_SERVICE*>(self)->PPPOE_ReceiveCallback(); }, this);
        Trace("PPPOE Pre Receive\n");
        const EFI_STATUS status = ArmReceive();
        if (EFI_ERROR(status)) return status;
        client_->StartDiscovery();
    }
    if (!WaitWhile([this] { return client_->PPPOEState() == PadiSent || client_->PPPOEState() == PadrSent; })) {
        return EFI_ABORTED;
    }
    if (client_->PPPOEState() == Session) return EFI_SUCCESS;
    Trace("Discovery fail\n");
    return EFI_UNSUPPORTED;
}

EFI_STATUS PPPOE_SERVICE::RunSession(EFI_IPv4_ADDRESS& local, EFI_IPv4_ADDRESS& dns) {
    Trace("PPPOE Session Phase start\n");
    const auto inSession = [this] { return client_ && client_->PPPOEState() == PppoeClient::State::Session; };
    if (!inSession()) return EFI_NOT_READY;
    PPP_SERVICE& ppp = client_->Ppp();
    {
        const RaisedTpl lock{TPL_CALLBACK};
        ppp.Start();
    }
    const bool ended =
        WaitWhile([&] { return inSession() && !ppp.HasFailed() && ppp.CurrentPhase() != PPP_SERVICE::Phase::Up; });
    if (!ended) return EFI_ABORTED;
    if (!inSession() || ppp.HasFailed()) return SessionFailure(ppp.CurrentPhase());

    local = ppp.Addresses().LocalAddress();
    dns = ppp.Addresses().PrimaryDns();
    Trace("!!PPP Connect IpConfig!!\n");
    const EFI_STATUS status = Init_MnpConfig();
    Failed(status, "Init_MnpConfig = %r\n");
    return status;
}

EFI_STATUS PPPOE_SERVICE::Init_MnpConfig() const {
    if (!Locate<VexaPppoeData>()) {
        static VexaPppoeData ownRecord;
        EFI_HANDLE image = agent_;
        Trace("VexaPppoeData InstallProtocolInterface Status=%r\n", Install(image, ownRecord));
    }
    auto* record = Locate<VexaPppoeData>();
    if (Failed(record ? EFI_SUCCESS : EFI_NOT_FOUND, "VexaPppoeData LocateProtocol fail Status=%r\n")) {
        return EFI_NOT_FOUND;
    }
    const RaisedTpl lock{TPL_CALLBACK};
    *record = {.Valid = true,
               .ClientAddress = Address(),
               .ServerAddress = client_->ServerAddress(),
               .Reserved = record->Reserved,
               .EtherType = kEtherTypePppoeSession,
               .VersionType = kPppoeVersionType,
               .Code = static_cast<uint8_t>(PppoeCode::Session),
               .SessionId = __builtin_bswap16(client_->SessionId()),
               .PppProtocol = kPppProtocolIpv4};
    TraceMac("IpConfigPtr->ClientAddress = %X %X %X %X %X %X\n", record->ClientAddress);
    TraceMac("IpConfigPtr->ServerAddress = %X %X %X %X %X %X\n", record->ServerAddress);
    return EFI_SUCCESS;
}

void PPPOE_SERVICE::Stop() {
    const RaisedTpl lock{TPL_CALLBACK};
    if (client_) {
        Trace("PPPOE Stop\n");
        if (auto* record = Locate<VexaPppoeData>()) record->Valid = false;
        client_->PPPOETerminate();
    }
    mnp_.Close();
    ip_.Close();
    timer_.Close();
    received_.Close();
    client_.reset();
}
