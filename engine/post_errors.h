// The prompt with which the board reports the errors that it met during POST.
#pragma once

// Does nothing on a board without error reporting. True when the user asked for setup.
bool RunBootErrorPrompt();
