// The progress windows that stand over a download and over the long waits of a connection.
#pragma once

#include "uefi/types.h"

struct HTTP_SESSION;

/// Open for as long as it lives. It follows the session's transfers ten times a second, and Esc in it cancels them.
class NetUpdate_ProgressBox {
public:
    explicit NetUpdate_ProgressBox(HTTP_SESSION& session);
    NetUpdate_ProgressBox(const NetUpdate_ProgressBox&) = delete;
    NetUpdate_ProgressBox& operator=(const NetUpdate_ProgressBox&) = delete;
    ~NetUpdate_ProgressBox();

private:
    HTTP_SESSION& session_;
};

/// While it lives, a wait of the network client that goes on for more than half a second opens the progress window,
/// which says that Esc gives it up; the window closes with it. Esc gives a wait up at any time.
class NetUpdate_WaitBox {
public:
    NetUpdate_WaitBox();
    NetUpdate_WaitBox(const NetUpdate_WaitBox&) = delete;
    NetUpdate_WaitBox& operator=(const NetUpdate_WaitBox&) = delete;
    ~NetUpdate_WaitBox();

    /// Esc was pressed: every wait since then has failed at once.
    bool GivenUp() const;
};
