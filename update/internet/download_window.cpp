#include "update/internet/download_window.h"

#include "engine/hii_strings.h"
#include "uefi/protocol/simple_text_input.h"
#include "uefi/vendor/post_services.h"
#include "update/net/http.h"

namespace {

constexpr uint64_t kTickMs = 100;
constexpr uint64_t kFullPercent = 100;

Event gTimer;
void* gWindow;
uint64_t gPercent;

void Show(ProgressAction action, DialogKey* key = nullptr) {
    if (auto* services = Locate<PostServicesProtocol>()) {
        services->RunProgressWindow(action, EngineText(Str::DownloadTitle).c_str(),
                                    EngineText(Str::Downloading).c_str(), nullptr, gPercent, &gWindow, key);
    }
}

// Drawing from a timer's notification would re-enter the event loop, so the transfer asks the timer instead, also
// while it waits for the server: the window then still answers Esc.
bool NetUpdate_ProgressTimer() {
    if (!gTimer.Poll()) return true;
    gTimer.StartOnce(kTickMs);
    uint64_t total = 0, received = 0;
    vexadownload.GetProgress(&vexadownload, &total, &received);
    if (total != 0) gPercent = received * kFullPercent / total;
    DialogKey key{};
    Show(ProgressAction::Update, &key);
    return key.scanCode != SCAN_ESC;
}

}  // namespace

NetUpdate_ProgressBox::NetUpdate_ProgressBox(HTTP_SESSION& session) : session_(session) {
    gPercent = 0;
    Show(ProgressAction::Open);
    gTimer = Event::Timer();
    gTimer.StartOnce(kTickMs);
    session_.connection.keepWaiting = NetUpdate_ProgressTimer;
}

NetUpdate_ProgressBox::~NetUpdate_ProgressBox() {
    session_.connection.keepWaiting = nullptr;
    gTimer.Close();
    Show(ProgressAction::Close);
}
