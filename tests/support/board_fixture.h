// The whole product in one process: the reference board and the driver's real volume on the in-process firmware, with
// the devices of the virtual machine.
#pragma once

#include <gtest/gtest.h>

#include "tests/platform/platform.h"

class BoardTest : public testing::Test {
protected:
    /// Plugs the devices in; nothing runs yet, so a test can still prepare variables and drives.
    BoardTest();

    /// Starts the board as at power-on. It runs in the calls on `machine`.
    void Boot();
    /// Boots, presses DEL during POST and runs until setup has drawn its first page.
    void EnterSetup();

    /// For tests that call the driver's functions themselves: prepares the board and runs the driver's entry, without
    /// a POST screen, hot-key timer or boot flow.
    void LoadDriver();

    platform::Machine machine;
    platform::Drive& flash;
    /// Their loaders appear in platform::StartedImages() as "disk 1" and "disk 2", and halt the machine.
    platform::Drive& disk1;
    platform::Drive& disk2;
    /// Empty.
    platform::Drive& usb;
};
