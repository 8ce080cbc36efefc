// The in-process UEFI firmware that host tests run on: one include for all of it. See tests/README.md.
#pragma once

#include "tests/platform/clock.h"
#include "tests/platform/console.h"
#include "tests/platform/display.h"
#include "tests/platform/drives.h"
#include "tests/platform/hii.h"
#include "tests/platform/images.h"
#include "tests/platform/keyboard.h"
#include "tests/platform/machine.h"
#include "tests/platform/memory.h"
#include "tests/platform/reports.h"
#include "tests/platform/tablet.h"
#include "tests/platform/variables.h"
#include "tests/platform/volumes.h"
