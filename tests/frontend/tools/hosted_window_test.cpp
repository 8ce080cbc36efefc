/*
 * Tests the on-screen keyboard that setup hosts in a window: typing through it, what it sees of
 * the pointer, the clipping of its drawing, and the repair of what it draws past its window. The
 * fixture turns the tool on and opens the page with the POST Delay field, whose click brings it
 * up. Some tests replace functions of HostedWindowProtocol with captureless lambdas, which is why
 * the objects and functions they work with are kept in globals.
 */
#include "frontend/tools/hosted_window.h"

#include "tests/frontend/setup_fixture.h"
#include "uefi/vendor/extended_pointer.h"
#include "uefi/vendor/hosted_window.h"

using namespace std::chrono_literals;
using namespace platform::keys;

namespace {

// The board's on-screen keyboard: 10 x 4 keys of 34 pixels.
constexpr int kLeftEdge = 342;
constexpr int kTopEdge = 600;
// The area thus runs from x 342 up to 682 and from y 600 up to 736.
constexpr int kKey = 34;

EFI_GRAPHICS_OUTPUT_PROTOCOL* gToolOutput;
// The board's own functions, kept for the wrappers of the last test to call.
EFI_STATUS (*gBoardShow)(HostedWindowProtocol*);
EFI_STATUS (*gBoardHide)(HostedWindowProtocol*);
ExtendedPointerProtocol* gToolPointer;

class HostedWindowTest : public SetupTest {
protected:
    HostedWindowTest() {
        // Stored before EnterSetup, so that setup starts with the tool turned on.
        board::form::Setup::kHostedTool.Store(1);
        EnterSetup();
        Open("Boot", {"Boot Configuration"});
    }

    void ClickField() {
        const CView& field = *FindNodeByCode(NodeWith("POST Delay")->parent, ModelCode::Value)->View();
        machine.Click(field.GetScreenX() + 50, field.GetScreenY() + 10);
    }

    // Shows the tool with its drawing and pointer handed to the test instead.
    void TakeOverTool() {
        HostedWindowProtocol& tool = *Locate<HostedWindowProtocol>();
        tool.SetGraphicsOutput = [](HostedWindowProtocol*, EFI_GRAPHICS_OUTPUT_PROTOCOL* output, bool) {
            gToolOutput = output;
            return EFI_SUCCESS;
        };
        tool.SetPointer = [](HostedWindowProtocol*, ExtendedPointerProtocol* pointer) {
            // A null pointer is skipped, so that the last real one stays at hand for the test.
            if (pointer) gToolPointer = pointer;
            return EFI_SUCCESS;
        };
        // This call toggles: it shows a hidden tool and hides a shown one. The replacements above
        // must be in place by then to receive the output and the pointer.
        RunInSetup(HideHostedWindowView);
    }
};

TEST_F(HostedWindowTest, TheToolTypesIntoTheFieldThatOpenedItAndFollowsItsWindow) {
    ClickField();
    ASSERT_TRUE(IsHostedWindowVisible());
    // Column 3 of the top row, at (454, 610), types the 4.
    machine.Click(kLeftEdge + 3 * kKey + 10, kTopEdge + 10);
    // Grabs the window 10 pixels above the keys and moves it by 100 pixels left and up, so the
    // next clicks subtract 100. Column 1 then types the 2, and the last key of the bottom row
    // commits the value.
    machine.Drag(kLeftEdge + 50, kTopEdge - 10, kLeftEdge - 50, kTopEdge - 110);
    machine.Click(kLeftEdge - 100 + kKey + 10, kTopEdge - 100 + 10);
    machine.Click(kLeftEdge - 100 + 9 * kKey + 10, kTopEdge - 100 + 3 * kKey + 10);
    EXPECT_EQ(ValueOf("POST Delay"), "42");
    EXPECT_FALSE(IsHostedWindowVisible());

    RunInSetup(HideHostedWindowView);
    ClickField();
    machine.Press(kEnter);
    EXPECT_TRUE(IsHostedWindowVisible());  // An editor closes only what it opened.
}

TEST_F(HostedWindowTest, TheToolSeesThePointerOnlyStrictlyInsideItsArea) {
    TakeOverTool();
    for (const auto& [x, inside] :
         {std::pair{kLeftEdge, false}, {kLeftEdge + 1, true}, {kLeftEdge + 10 * kKey, false}}) {
        machine.MovePointer(x, kTopEdge + 20);
        // Starting from -1 shows that a refused call writes 0 and does not just leave the
        // variables alone.
        int32_t seenX = -1, seenY = -1, seenZ = -1;
        EXPECT_EQ(gToolPointer->GetPosition(gToolPointer, &seenX, &seenY, &seenZ),
                  inside ? EFI_SUCCESS : EFI_NOT_READY);
        EXPECT_EQ(seenX, inside ? x : 0);
    }
}

TEST_F(HostedWindowTest, DrawingAndReadingAreClippedToTheArea) {
    TakeOverTool();
    // Taken before drawing, at a point that the first block would paint if it were not clipped.
    const uint32_t outside = platform::Screen().At(kLeftEdge - 5, kTopEdge + 2);
    std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> block(20 * 20, {.Red = 0xFF});
    const auto blt = [&](EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t x, size_t y) {
        EXPECT_EQ(gToolOutput->Blt(gToolOutput, block.data(), operation, x, y, x, y, 20, 20, 0), EFI_SUCCESS);
    };
    // Covers x 332 to 351 and y 590 to 609, of which the 10 x 10 pixels from (342, 600) on lie in
    // the area.
    blt(EfiBltBufferToVideo, kLeftEdge - 10, kTopEdge - 10);
    blt(EfiBltBufferToVideo, kLeftEdge + 10 * kKey - 10, kTopEdge + 4 * kKey - 10);
    // Adding the width of 20 to this x wraps around to 14, so a clip that compares right edges
    // must not be misled.
    blt(EfiBltBufferToVideo, SIZE_MAX - 5, kTopEdge);
    machine.RunFor(100ms);
    EXPECT_EQ(platform::Screen().At(kLeftEdge + 9, kTopEdge + 9), 0xFF0000u);
    EXPECT_NE(platform::Screen().At(kLeftEdge + 10, kTopEdge + 9), 0xFF0000u);
    EXPECT_EQ(platform::Screen().At(kLeftEdge - 5, kTopEdge + 2), outside);

    block.assign(block.size(), {});
    blt(EfiBltVideoToBltBuffer, kLeftEdge - 10, kTopEdge - 10);
    EXPECT_EQ(std::ranges::count(block, 0xFF, &EFI_GRAPHICS_OUTPUT_BLT_PIXEL::Red), 10 * 10);
    // The last pixel is (351, 609), inside the area: clipped reads keep each pixel at its own
    // place in the block.
    EXPECT_EQ(block.back().Red, 0xFF);
}

TEST_F(HostedWindowTest, WhatTheToolDrawsOnTheScreenItselfIsDrawnOver) {
    const auto tabBar = [] { return platform::Screen().Part(44, 81, 749, 29); };
    const platform::Picture before = tabBar();
    HostedWindowProtocol& tool = *Locate<HostedWindowProtocol>();
    gBoardShow = std::exchange(tool.Show, [](HostedWindowProtocol* self) {
        gST->ConOut->ClearScreen(gST->ConOut);
        return gBoardShow(self);
    });
    gBoardHide = std::exchange(tool.Hide, [](HostedWindowProtocol* self) {
        gST->ConOut->ClearScreen(gST->ConOut);
        return gBoardHide(self);
    });
    for (int toggle = 0; toggle < 2; ++toggle) {
        // The first round shows the tool and the second hides it, and each time its wrapper clears
        // the whole screen first.
        RunInSetup(HideHostedWindowView);
        machine.RunFor(100ms);
        EXPECT_EQ(tabBar(), before) << (toggle == 0 ? "shown" : "hidden");
    }
}

}  // namespace
