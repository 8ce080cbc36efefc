// The connection to the update server: a link, the server's address, and an HTTP session, through the network client.
#pragma once

#include <array>
#include <string>

#include "update/net/interfaces.h"

enum class ConnectionType { Dhcp, Pppoe, FixedAddress };

struct ConnectionSettings {
    ConnectionType type;
    const char* server;
    std::u16string_view account;
    std::u16string_view password;
    EFI_IPv4_ADDRESS address, subnetMask, gateway, dnsServer;
};

/// On success vexahttp and the download interface have their session. After a failure nothing is left up.
EFI_STATUS NetUpdate_Connect(const ConnectionSettings& settings);
bool NetUpdate_IsConnected();
void NetUpdate_Disconnect();
