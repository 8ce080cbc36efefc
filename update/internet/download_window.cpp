#include "update/internet/download_window.h"

#include "engine/hii_strings.h"
#include "gui/framework/event_loop.h"
#include "uefi/protocol/simple_text_input.h"
#include "uefi/vendor/post_services.h"
#include "update/net/http.h"

namespace {

constexpr uint64_t kTickMs = 100;
constexpr uint64_t kFullPercent = 100;

Event gTimer;
void* gWindow;
uint64_t gPercent;

void Show(ProgressAction action, DialogKey* key = nullptr, Str title = Str::DownloadTitle,
          Str text = Str::Downloading) {
    if (auto* services = Locate<PostServicesProtocol>()) {
        services->RunProgressWindow(action, EngineText(title).c_str(), EngineText(text).c_str(), nullptr, gPercent,
                                    &gWindow, key);
    }
}

constexpr uint64_t kQuietWaitMs = 500;

Event gQuietWait;  // Runs out when a wait has lasted long enough to be shown.
bool gWaitShown = false;
bool gWaitGivenUp = false;

bool OnWaitTurn() {
    if (!gWaitShown && gQuietWait.Poll()) {
        gWaitShown = true;
        gPercent = 0;
        Show(ProgressAction::Open, nullptr, Str::NetworkTitle, Str::Connecting);
    }
    // What else is typed meanwhile stays for the page that follows the wait.
    gWaitGivenUp = gWaitGivenUp || GetEventLoop().TakeEscapeTypedAhead();
    return !gWaitGivenUp;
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

NetUpdate_WaitBox::NetUpdate_WaitBox() {
    GetEventLoop().HoldKeys(true);
    gWaitShown = gWaitGivenUp = false;
    gQuietWait = Event::Timer();
    gQuietWait.StartOnce(kQuietWaitMs);
    gNetWaitTurn = OnWaitTurn;
}

NetUpdate_WaitBox::~NetUpdate_WaitBox() {
    gNetWaitTurn = nullptr;
    gQuietWait.Close();
    if (gWaitShown) Show(ProgressAction::Close, nullptr, Str::NetworkTitle, Str::Connecting);
    GetEventLoop().HoldKeys(false);
}

bool NetUpdate_WaitBox::GivenUp() const { return gWaitGivenUp; }
