// The switches that make the platform start its network drivers.
#pragma once

/// True when they are on. Otherwise it offers to turn them on, which restarts the system into the updater.
bool NetUpdate_EnableNetworkStack();
