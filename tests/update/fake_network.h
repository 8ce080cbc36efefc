// A network interface whose DHCP, DNS and HTTP servers are the test's, behind the platform's IPv4 protocols.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "uefi/base/bytes.h"

struct FakeNetwork {
    enum class Dns { Answers, NoSuchName, Silent };
    /// A server that drips sends the header at once, then one byte of the body at a time, at the interval.
    enum class Server { Serves, Silent, CutsTheBody, Drips };

    /// So many DHCP exchanges, from the next one on, get no answer.
    int lostExchanges = 0;
    Dns dns = Dns::Answers;
    Server server = Server::Serves;
    /// The server closes each connection after one response. Other paths are answered with 404.
    std::map<std::string, Bytes> files;
    uint64_t dripIntervalMs = 5000;
    /// When it has dripped so many bytes, it falls silent.
    size_t drippedUntilSilent = SIZE_MAX;

    /// The last octet of each DNS server that was asked.
    std::vector<int> resolversAsked;
    int openTcpChildren = 0;
    int openUdpChildren = 0;
};

/// Plugs an interface in. They all lead to the same network.
FakeNetwork& AddFakeNetwork();
