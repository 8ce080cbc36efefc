// The HTTP client: one kept-alive connection to the update server, and what was last fetched over it.
#pragma once

#include <optional>

#include "update/net/tcp_connection.h"
#include "update/net/update_index.h"

struct HTTP_SESSION {
    TcpConnection::Target server;
    /// Its keepWaiting follows a transfer, and can cancel it.
    TcpConnection connection;

    /// The newest release of the last index.
    IDX_DATA IdexDataptr;
    size_t EntryCount = 0;
    /// The last download, once it is unpacked.
    Bytes Rom;
};

/// Asks for a file and receives it whole. EFI_ABORTED when the connection's keepWaiting gave up.
EFI_STATUS HTTP_GET(HTTP_SESSION& session, std::string_view host, std::string_view path, Bytes& body);

/// Of the transfer under way; both are 0 when there is none.
EFI_STATUS Download_GetProgress(VEXA_DOWNLOAD_PROTOCOL* self, uint64_t* total, uint64_t* received);
