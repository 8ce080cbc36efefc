// The page that sets the real-time clock. Its fields edit gEditedTime.
#pragma once

void OpenDateTimePanel();
