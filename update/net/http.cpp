#include "update/net/http.h"

#include <memory>

#include "uefi/base/text.h"
#include "update/net/download.h"
#include "update/net/http_message.h"

namespace {

constexpr uint16_t kHttpPort = 80;

std::unique_ptr<HTTP_SESSION> gSession;
const HttpResponse* gTransfer;

/// Which step of a receive failed. A server that closes the connection ends the transfer, which is traced with it.
std::string_view ReceiveFailure(EFI_STATUS status, bool firstSegment, bool completed) {
    const bool closed = status == EFI_CONNECTION_FIN;
    if (completed) return closed ? "" : "Fail6\n";
    if (firstSegment || status == EFI_TIMEOUT) return "HTTP Receive Fail: %r\n";
    return closed ? "" : "Fail1\n";
}

EFI_STATUS HTTP_RecieveFile(HTTP_SESSION& session, HttpResponse& response) {
    Trace("HTTP ReceiveFile1\n");
    for (bool first = true;; first = false) {
        ByteView segment;
        const EFI_STATUS status = session.connection.Receive(segment);
        if (Failed(status, ReceiveFailure(status, first, session.connection.Completed()))) return status;
        const HttpResponse::State state = response.Feed(segment);
        if (state == HttpResponse::State::Complete) return EFI_SUCCESS;
        if (state == HttpResponse::State::Refused) {
            // Whatever is left of this response would be taken for the next one.
            session.connection.Abort();
            return kHttpFailure;
        }
    }
}

EFI_STATUS Exchange(HTTP_SESSION& session, const std::string& request, HttpResponse& response) {
    Trace("TransferData = %a\n", request);
    EFI_STATUS status = session.connection.Send(request);
    Trace("HttpTransmit Status = %r\n", status);
    if (Failed(status, "GET Fail\n")) return status;
    gTransfer = &response;
    status = HTTP_RecieveFile(session, response);
    gTransfer = nullptr;
    Trace("ReceiveFile fin, Status = %r\n", status);
    return status;
}

EFI_STATUS HTTP_DeviceHandle(VEXA_HTTP_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
    return ListDevices(EFI_TCP4_PROTOCOL::kServiceGuid, count, handles, "Locate Handle Buffer = %r\n");
}

EFI_STATUS HTTP_TextToIpv4(const char16_t* text, EFI_IPv4_ADDRESS* address) {
    const auto parts = Split(Trimmed(TextView(text)), u'.');
    EFI_IPv4_ADDRESS parsed{};
    if (parts.size() != parsed.size()) return EFI_SUCCESS;
    for (size_t i = 0; i < parsed.size(); ++i) {
        const auto value = ParseUnsigned(parts[i]);
        if (!value || *value > UINT8_MAX) return EFI_SUCCESS;
        parsed[i] = static_cast<uint8_t>(*value);
    }
    *address = parsed;
    return EFI_SUCCESS;
}

EFI_STATUS HTTPInit(VEXA_HTTP_PROTOCOL* self, HTTP_SESSION** session, const EFI_IPv4_ADDRESS* station,
                    const EFI_IPv4_ADDRESS* subnetMask) {
    Trace("HTTP Init Start\n");
    self->Session = vexadownload.Session = nullptr;
    gSession = std::make_unique<HTTP_SESSION>();
    gSession->server = {
        .agent = self->ImageHandle,
        .ends = {.StationAddress = *station, .SubnetMask = *subnetMask, .RemotePort = kHttpPort, .ActiveFlag = true},
    };
    *session = gSession.get();
    return EFI_SUCCESS;
}

EFI_STATUS HTTPConnect(VEXA_HTTP_PROTOCOL*, EFI_HANDLE device, const CABLE_IP_CONFIG* routes, HTTP_SESSION* session) {
    Trace("HTTP Connect\n");
    if (!device) return EFI_ABORTED;
    session->server.device = device;
    session->server.ends.RemoteAddress = gResolvedAddress;
    session->server.routes = RoutesOf(routes);
    const EFI_STATUS status = session->connection.Connect(session->server);
    if (!EFI_ERROR(status)) Trace("HTTP Start\n");
    return status;
}

EFI_STATUS GET_Idx(VEXA_HTTP_PROTOCOL*, HTTP_SESSION* session, const char* host, const char* path) {
    Bytes text;
    const EFI_STATUS status = HTTP_GET(*session, host, path, text);
    Trace("GET_Idx Status = %r\n", status);
    if (Failed(status, "HTTP_GET cmd fail\n")) return status;
    Trace("HTTP_RecieveFile end, Status = %r\ncontentBufferSize = %d\n", status, text.size());

    const std::vector<IDX_DATA> releases = AnalyzeIdx(text);
    session->EntryCount = releases.size();
    if (releases.empty()) return EFI_NOT_FOUND;
    const IDX_DATA& newest = session->IdexDataptr = NewestRelease(releases);
    // An index names no module.
    Trace("Final (HTTPptr->IdexDataptr)->Module_name = %s\n", u"");
    Trace("Final (HTTPptr->IdexDataptr)->Version = %04d\n", newest.Version);
    Trace("Final (HTTPptr->IdexDataptr)->ROMPath = %s\n", newest.ROMPath);
    Trace("Final (HTTPptr->IdexDataptr)->Name = %s\n", newest.Name);
    return EFI_SUCCESS;
}

EFI_STATUS HTTP_Disconnect(VEXA_HTTP_PROTOCOL*, HTTP_SESSION* session) { return session->connection.Close(); }

}  // namespace

EFI_STATUS HTTP_GET(HTTP_SESSION& session, std::string_view host, std::string_view path, Bytes& body) {
    const auto request = BuildHttpRequest(host, path);
    if (!request) return kHttpFailure;

    HttpResponse response;
    EFI_STATUS status = Exchange(session, *request, response);
    // A server closes an idle connection, as it may while the user thinks about the download.
    const bool wasClosed = EFI_ERROR(status) && status != EFI_TIMEOUT && status != EFI_ABORTED && !response.Started();
    if (wasClosed) {
        status = session.connection.Connect(session.server);
        if (!EFI_ERROR(status)) status = Exchange(session, *request, response);
    }
    if (EFI_ERROR(status)) return status == EFI_CONNECTION_FIN || status == EFI_ABORTED ? status : kHttpFailure;
    body = response.TakeBody();
    return EFI_SUCCESS;
}

EFI_STATUS Download_GetProgress(VEXA_DOWNLOAD_PROTOCOL*, uint64_t* total, uint64_t* received) {
    *total = gTransfer ? gTransfer->Total() : 0;
    *received = gTransfer ? gTransfer->Received() : 0;
    return EFI_SUCCESS;
}

VEXA_HTTP_PROTOCOL vexahttp{
    .DeviceHandle = HTTP_DeviceHandle,
    .HTTP_TextToIpv4 = HTTP_TextToIpv4,
    .HTTPInit = HTTPInit,
    .HTTPConnect = HTTPConnect,
    .GET_Idx = GET_Idx,
    .Disconnect = HTTP_Disconnect,
    .FileName = gDownloadFileName,
};
