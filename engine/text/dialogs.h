// The text bodies of the dialogs that other drivers reach through PostServicesProtocol.
#pragma once

#include "uefi/vendor/post_services.h"

/// Added to the colour kind of TextMessageBoxEx, it clears the screen first.
constexpr uint32_t kClearScreenFirst = 0x1000;

ShowMessageFn TextMessageBox;
/// Ends with an answer, with one of the hot keys, or, having neither buttons nor hot keys, with any key.
ShowMessageWithOptionsFn TextMessageBoxEx;
/// Returns at once. With 0 seconds the notice stays until the next one replaces it.
ShowTimedNoticeFn TextTimedNotice;
RunProgressWindowFn TextProgressWindow;
/// EFI_ABORTED for Esc or an exit hot key.
ShowSelectionMenuFn TextSelectionMenu;
/// EFI_ABORTED for Esc, which leaves the buffers as they were.
ShowInputFormFn TextInputForm;
