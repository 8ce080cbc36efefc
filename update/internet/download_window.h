// The progress window that stands over a download.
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
