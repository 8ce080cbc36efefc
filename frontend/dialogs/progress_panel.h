// The progress window that other drivers drive while setup is open.
#pragma once

#include <cstdint>

// The percentage that every ModelCode::ProgressBar shows.
extern uint32_t gProgressValue;
