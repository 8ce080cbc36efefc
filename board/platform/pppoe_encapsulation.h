// The driver that carries the platform's IPv4 traffic over the updater's PPPoE session.
#pragma once

namespace board {

/// Steps in between the network interfaces and the platform's stack. It changes nothing while no session is up.
void InstallPppoeEncapsulation();

}  // namespace board
