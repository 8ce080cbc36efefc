// An open 1024 x 768 screen with the real fonts and pictures, but no engine and no pages.
#pragma once

#include <gtest/gtest.h>

#include <deque>

#include "gui/framework/event_loop.h"
#include "gui/framework/root_component.h"
#include "tests/platform/platform.h"

// Whether the screen shows what the view tree gives when drawn again from nothing: with a list of layers of its own,
// nothing left out below an opaque layer, and every bitmap blended through a canvas.
bool ShowsAPlainComposite();

class GuiTest : public testing::Test, private PointerDevice {
protected:
    GuiTest();
    ~GuiTest() override;

    // The view under which pages are built.
    static CView* PageArea() { return GetRootComponent().GetView(); }
    // A plain view of one colour.
    static CView* AddBox(CView* parent, raster::IntRect place, raster::Color color = raster::kTransparent);

    // One pass of the event loop. A dialog that a handler opens meanwhile also gets a single pass.
    static void Pass();
    static void RunFor(uint64_t milliseconds);

    // Each of these runs passes until its result is on the screen.
    void Press(std::initializer_list<platform::Key> keys);
    void Press(platform::Key key) { Press({key}); }
    void Type(std::u16string_view text);
    void Report(const PointerState& state);
    void MoveTo(int x, int y) { Report({.x = x, .y = y, .primary = pointer_.primary}); }
    void ButtonDown() { Report({.x = pointer_.x, .y = pointer_.y, .primary = true}); }
    void ButtonUp() { Report({.x = pointer_.x, .y = pointer_.y}); }
    void Click(int x, int y);
    void Click(const CView* view);
    // Presses at the first point and moves to the second in small steps. Drag also releases there.
    void DragWithoutRelease(int fromX, int fromY, int toX, int toY);
    void Drag(int fromX, int fromY, int toX, int toY);

    // What the display shows, as 0xRRGGBB. The cursor is hidden, so that it covers nothing.
    static uint32_t PixelAt(int x, int y) { return platform::Screen().At(x, y); }
    // The smallest rectangle that holds every pixel of the area that is not black.
    static raster::IntRect InkOf(const raster::IntRect& area);

private:
    std::optional<PointerState> Read() override;

    std::deque<PointerState> reports_;
    PointerState pointer_;
};
