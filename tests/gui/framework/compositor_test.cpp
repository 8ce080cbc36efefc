/*
 * Builds small trees of views, lets the compositor draw them on a simulated screen and checks the
 * pixels, the dirty rectangles, the number of pixels drawn and the memory held by caches. A change
 * to a view reaches the screen with the next Pass(), so tests change, pass and then look. Many
 * compare what the dirty rectangles drew with a repaint from nothing, or ask
 * ShowsAPlainComposite(). Memory is measured as the difference from a count taken at the start,
 * because the fixture may hold surfaces of its own.
 */
#include "gui/framework/compositor.h"

#include <algorithm>
#include <functional>
#include <random>

#include "gui/framework/display.h"
#include "gui/framework/text_label.h"
#include "resources/picture_ids.h"
#include "tests/gui/gui_fixture.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/graphics_output.h"
#include "uefi/vendor/image_resource.h"

namespace {

using raster::IntRect;

class CompositorTest : public GuiTest {
protected:
    // This pass uses up what opening the screen left dirty, so that DirtyRects() later holds just
    // what a test invalidates.
    CompositorTest() { Pass(); }

    // Returns a copy, which stays as it was when the compositor's list changes.
    static std::vector<IntRect> DirtyRects() {
        return {GetCompositor().GetDirtyRects().begin(), GetCompositor().GetDirtyRects().end()};
    }
    static void Invalidate(IntRect area) { GetCompositor().InvalidateArea(*PageArea(), area); }
    // Paints everything again from nothing, as a check on what the dirty rectangles drew.
    // Repaints the screen: take the incremental picture before calling it.
    static platform::Picture FullRepaint() {
        // These three calls each take away a shortcut: kept surfaces, views that count as
        // rendered, and screen areas that count as clean. If one were left in place, a stale pixel
        // could survive into the picture that serves as the reference.
        GetRootComponent().GetScreenView()->DropCaches();
        GetRootComponent().GetScreenView()->SetNeedsRender();
        GetCompositor().InvalidateScreen();
        Pass();
        return platform::Screen();
    }
    // A view showing a picture with transparent corners, a translucent rim and an opaque inside.
    static CView* AddPanel(CView* parent, IntRect place, const EFI_GUID& key) {
        constexpr int kCorner = 12;
        constexpr int kRim = 2;
        std::vector<raster::Pixel> pixels;
        for (int y = 0; y < place.Height(); ++y) {
            for (int x = 0; x < place.Width(); ++x) {
                // Distance to the nearest edge, 0 on the edge itself. In a panel of 300 by 200,
                // pixel (1, 50) has distance 1 and so belongs to the translucent rim, while (2,
                // 50) is opaque.
                const int fromEdge = std::min({x, y, place.Width() - 1 - x, place.Height() - 1 - y});
                // Cuts each corner off diagonally: the distances to the nearer vertical and
                // horizontal edge are added, so (5, 6) gives 11 and is transparent, and (6, 6)
                // gives 12 and is drawn.
                const bool corner = std::min(x, place.Width() - 1 - x) + std::min(y, place.Height() - 1 - y) < kCorner;
                const raster::Color color = raster::Argb(fromEdge < kRim ? 0x80 : 0xFF, x % 256, y % 256, 0x40);
                // Pixels are stored premultiplied, so a fully transparent one is 0 in all its
                // channels.
                pixels.push_back(corner ? 0 : raster::Premultiply(color));
            }
        }
        CView* panel = AddBox(parent, place);
        panel->SetImageFromPixels(
            {reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * sizeof(raster::Pixel)}, key);
        panel->SetShowImage(true);
        return panel;
    }
};

// The panels of 300 by 200 pixels use this key and the one of 280 by 190 uses the next, as the
// pixels of a panel depend on its size.
constexpr EFI_GUID kPanelPicture = {0x5f0d4c1e, 0x2b7a, 0x4e36, {0x9a, 0x41, 0x6c, 0x0e, 0x3d, 0x21, 0x77, 0x58}};
constexpr EFI_GUID kOtherPicture = {0x5f0d4c1e, 0x2b7a, 0x4e36, {0x9a, 0x41, 0x6c, 0x0e, 0x3d, 0x21, 0x77, 0x59}};

// Changes a scene at random, on a small screen so that views often overlap and cross its edges.
class RandomScene : public GuiTest, public testing::WithParamInterface<unsigned> {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    // The fixture has a screen open already. It is closed before the mode changes and opened again
    // after the display is attached to the graphics output, so that the new screen has the small
    // size.
    RandomScene() {
        CloseScreen();
        platform::SetDisplayModes({{kWidth, kHeight}});
        GetDisplay().Attach(Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
        OpenScreen();
    }

    // Both ends are included, so Between(1, 3) gives 1, 2 or 3.
    int Between(int low, int high) { return std::uniform_int_distribution{low, high}(random_); }
    bool OneIn(int count) { return Between(1, count) == 1; }
    // One colour in four is fully transparent. Of the others about half are made opaque by the
    // alpha bits of kBlack, and the rest keep a random alpha.
    raster::Color AnyColor() { return OneIn(4) ? 0 : random_() | (OneIn(2) ? raster::kBlack : 0); }

    void AddView() {
        // About one view in three goes directly onto the page and the others below an existing
        // view, which gives trees of several levels.
        CView* parent = views_.empty() || OneIn(3) ? PageArea() : AnyView();
        CView* view = nullptr;
        if (OneIn(3)) {
            auto* label = Create<CTextLabel>(parent);
            label->SetLabelText(u"Some text to wrap");
            view = label->GetView();
            view->SetForegroundColor(raster::kWhite);
        } else {
            view = Create<CView>(parent);
            view->SetBackgroundColor(AnyColor());
        }
        // Under a parent at the origin, a view can begin 20 pixels before the left and top edges
        // and reach x = 170 and y = 140 on a screen of 160 by 120. A width or height of 0 is
        // possible as well.
        view->SetPosition(Between(-20, 60), Between(-20, 50));
        view->SetSize(Between(0, 110), Between(0, 90));
        views_.push_back(view);
    }

    // Needs a list that is not empty, or the remainder divides by zero, and one without null
    // entries, which ChangeSomething() removes beforehand.
    CView* AnyView() { return views_[random_() % views_.size()]; }

    void ChangeSomething() {
        // Views destroyed by an earlier change have left null references here, and AnyView() must
        // not pick one of them.
        std::erase(views_, nullptr);
        // Until twelve views exist each change adds one. A later Destroy() takes the list below
        // twelve again, so the next change refills it and the scene neither dies out nor grows
        // without end.
        if (views_.size() < 12) return AddView();
        CView& view = *AnyView();
        switch (Between(0, 15)) {
            // Wide enough to take a view out of sight: under a parent at the left edge, -130 puts
            // one of width 110 wholly before the screen, and 170 lies beyond its right edge.
            case 0: return view.SetX(Between(-130, kWidth + 10));
            case 1: return view.SetPosition(Between(-20, 60), Between(-20, 50));
            case 2: return view.SetWidth(OneIn(4) ? 0 : Between(1, 150));
            case 3: return view.SetHeight(Between(0, 100));
            case 4: return view.BringToFront();
            case 5: return view.SendToBack();
            // A hidden view is always shown again and a visible one is hidden half the time, which
            // keeps most scenes from going blank.
            case 6: return view.SetVisible(!view.IsVisible() || OneIn(2));
            case 7: return view.Destroy();
            case 8: return view.SetAlpha(OneIn(2) ? 255 : Between(0, 254));
            case 9: return view.SetBackgroundColor(AnyColor());
            case 10: return view.SetClipChildren(OneIn(2));
            case 11: return view.SetRotation(OneIn(3) ? Between(1, 359) : 0);
            case 12: return view.SetFlatten(OneIn(2));
            // Turned on once in twelve times and off otherwise, so that blur stays rare and does
            // not smear the whole scene in most steps.
            case 13: return view.SetBlurBehind(OneIn(12));
            case 14:
                view.SetImageFromFile(kGuiImageFile, static_cast<uint16_t>(CursorShape::Hand));
                return view.SetShowImage(OneIn(2));
            default: return MoveTo(Between(0, kWidth), Between(0, kHeight));
        }
    }

private:
    // Seeded with the test parameter, so a failing seed repeats the same scene up to the same
    // step.
    std::mt19937 random_{GetParam()};
    // Weak, because the tree owns the views and a destroyed one has to turn into null here.
    std::vector<Weak<CView>> views_;
};

TEST_P(RandomScene, DirtyRectanglesGiveWhatAFullRepaintGives) {
    for (int step = 0; step < 250; ++step) {
        // Up to three changes share one pass, so that their dirty areas also meet and combine.
        for (int changes = Between(1, 3); changes > 0; --changes) ChangeSomething();
        Pass();
        const platform::Picture incremental = platform::Screen();

        // The same steps as CompositorTest::FullRepaint(), which this fixture does not inherit.
        // They also leave fresh caches for the next step, so a difference is reported at the step
        // that caused it and is not carried along.
        GetRootComponent().GetScreenView()->DropCaches();
        GetRootComponent().GetScreenView()->SetNeedsRender();
        GetCompositor().InvalidateScreen();
        Pass();
        ASSERT_TRUE(incremental == platform::Screen()) << "at step " << step;
    }
}

// Range() leaves out its end, so the seeds are 1 to 4, with 250 steps each.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomScene, testing::Range(1u, 5u));

TEST_F(CompositorTest, DirtyRectanglesMergeUntilDisjointAndOverflowIntoTheWholeScreen) {
    Invalidate({0, 20, 10, 30});
    Invalidate({20, 0, 30, 40});
    Invalidate({30, 100, 40, 110});
    Invalidate({5, 0, 25, 5});  // Joins the second, which then reaches the first.
    // Right and bottom edges are exclusive: this area ends just before pixel (0, 0), covers
    // nothing of the screen and must add no rectangle.
    Invalidate({-50, -50, 0, 0});
    // The fourth area and {20, 0, 30, 40} join to {5, 0, 30, 40}, which now overlaps {0, 20, 10,
    // 30}, and the three become {0, 0, 30, 40}. A single round of merging would leave two
    // overlapping rectangles.
    EXPECT_EQ(DirtyRects(), (std::vector<IntRect>{{30, 100, 40, 110}, {0, 0, 30, 40}}));

    // These squares share edges but do not overlap, so they stay separate: 38 of them and the 2
    // from above make 40. One more rectangle makes the list give way to the whole screen.
    for (int i = 0; i < 38; ++i) Invalidate(IntRect::At(10 * i, 200, 10, 10));
    EXPECT_EQ(DirtyRects().size(), 40u);
    Invalidate({0, 300, 1, 301});
    EXPECT_EQ(DirtyRects(), std::vector{GetCompositor().GetScreenRect()});
}

TEST_F(CompositorTest, ChildrenThatAreNotClippedShowWhereTheirParentHasNoPixels) {
    // Each child lands at (110, 110) on the screen.
    const struct {
        const char* name;
        IntRect parent;
    } kCases[] = {
        {"no size", IntRect::At(100, 100, 0, 0)},
        {"no width", IntRect::At(100, 100, 0, 40)},
        {"left of the screen", IntRect::At(-500, 100, 100, 50)},
        {"below the screen", IntRect::At(100, 900, 50, 50)},
    };
    for (const auto& place : kCases) {
        SCOPED_TRACE(place.name);
        for (const bool clip : {false, true}) {
            CView* parent = AddBox(PageArea(), place.parent, 0xFF0000FF);
            // The parent's position is taken off again: for the one at x = -500 the child gets x =
            // 610, which is 110 on the screen.
            CView* child =
                AddBox(parent, IntRect::At(110 - place.parent.left, 110 - place.parent.top, 20, 20), 0xFF00FF00);
            parent->SetClipChildren(clip);
            Pass();
            // No parent in the table covers a pixel of the screen, so clipping to it leaves
            // nothing, and without clipping the child shows in full.
            EXPECT_EQ(PixelAt(120, 120), clip ? 0u : 0x00FF00u) << "clip " << clip;
            EXPECT_EQ(InkOf({0, 0, 300, 300}), clip ? IntRect{} : child->GetScreenRect());

            // Now only the child is dirty, and the walk must still find it below a parent that
            // shows nothing.
            child->SetBackgroundColor(0xFFFF0000);
            Pass();
            EXPECT_EQ(PixelAt(120, 120), clip ? 0u : 0xFF0000u) << "clip " << clip;
            const platform::Picture incremental = platform::Screen();
            EXPECT_TRUE(incremental == FullRepaint()) << "clip " << clip;
            // Clears the screen for the next turn, whose InkOf() would otherwise count this child
            // too.
            parent->Destroy();
            Pass();
        }
    }
}

TEST_F(CompositorTest, OnlyWhatShowsIsDrawn) {
    CView* viewport = AddBox(PageArea(), IntRect::At(100, 100, 50, 40));
    viewport->SetClipChildren(true);
    CView* content = AddBox(viewport, IntRect::At(0, 0, 500, 500), raster::kWhite);
    CView* hidden = AddBox(PageArea(), IntRect::At(0, 0, 900, 700));
    CView* insideHidden = AddBox(hidden, IntRect::At(0, 0, 900, 700));
    hidden->SetVisible(false);
    Pass();

    const uint64_t before = platform::PixelsDrawn();
    // A scene in which nothing changes must not cost a pixel while time passes, and neither may
    // the changes below the hidden view.
    RunFor(300);
    insideHidden->SetBackgroundColor(raster::kWhite);
    insideHidden->SetX(5);
    Pass();
    EXPECT_EQ(platform::PixelsDrawn(), before);

    content->SetY(-20);
    Pass();
    // The content measures 500 by 500 and still fills the window after moving up by 20, so just
    // the window's 50 by 40 pixels are drawn, 2000 in all.
    EXPECT_EQ(platform::PixelsDrawn() - before, 50u * 40);
    EXPECT_EQ(InkOf({0, 0, 300, 300}), viewport->GetScreenRect());
}

TEST_F(CompositorTest, AnOpaqueLayerHidesWhatLiesBelowItWithoutChangingAPixel) {
    AddBox(PageArea(), IntRect::At(0, 0, 1024, 768), 0xFF203040);
    CView* below = AddBox(PageArea(), IntRect::At(100, 100, 80, 40), 0x80FF0000);
    // Reaches from 38 to 46 and so meets the panel's top left corner up to its pixel (5, 5). Those
    // pixels are transparent, as 5 + 5 is below 12, so the panel must not count as covering this
    // box.
    CView* inCorner = AddBox(PageArea(), IntRect::At(38, 38, 8, 8), 0xFF00FF00);
    CView* panel = AddPanel(PageArea(), IntRect::At(40, 40, 300, 200), kPanelPicture);
    auto* label = Create<CTextLabel>(panel);
    label->GetView()->SetSize(200, 30);
    label->GetView()->SetPosition(50, 60);
    label->GetView()->SetForegroundColor(raster::kWhite);
    label->SetLabelText(u"On the panel");
    Pass();

    const DrawList& layers = GetCompositor().GetDrawList();
    // The box lies at (60, 60) to (140, 100) within the panel, all in its opaque inside, and can
    // be left out of the drawing.
    EXPECT_FALSE(layers.DrawsOnScreen(*below, GetCompositor().GetScreenRect()));
    EXPECT_TRUE(layers.DrawsOnScreen(*inCorner, GetCompositor().GetScreenRect()));
    EXPECT_TRUE(layers.DrawsOnScreen(*label->GetView(), label->GetView()->GetScreenRect()));
    EXPECT_TRUE(ShowsAPlainComposite());

    // At alpha 200 the panel lets through what lies below it, so the box that was left out has to
    // be drawn again.
    panel->SetAlpha(200);
    Pass();
    EXPECT_TRUE(layers.DrawsOnScreen(*below, below->GetScreenRect()));
    EXPECT_TRUE(ShowsAPlainComposite());
}

TEST_F(CompositorTest, ATranslucentColourOverAnOpaquePictureLooksAsWhenDrawnLayerByLayer) {
    CView* panel = AddPanel(PageArea(), IntRect::At(40, 40, 300, 200), kPanelPicture);
    CView* inside = AddBox(panel, IntRect::At(20, 20, 200, 30), 0x381CECFE);
    // Crosses the panel's left edge: 10 columns lie outside it, 2 on the translucent rim and 48
    // over the opaque inside, so the colour meets three kinds of ground.
    CView* overRim = AddBox(panel, IntRect::At(-10, 100, 60, 30), 0x381CECFE);
    Pass();
    // Each colour replaces the one before, so the boxes go from translucent to opaque, to no
    // colour at all and back to translucent.
    for (const raster::Color color : {0x80FF2000u, 0xFF00FF00u, 0u, 0x381CECFEu}) {
        inside->SetBackgroundColor(color);
        overRim->SetBackgroundColor(color);
        Pass();
        EXPECT_TRUE(ShowsAPlainComposite()) << std::hex << color;
        const platform::Picture shown = platform::Screen();
        EXPECT_TRUE(shown == FullRepaint()) << std::hex << color;
    }
}

TEST_F(CompositorTest, TheKeptListOfLayersFollowsEveryChangeOfTheTree) {
    CView* back = AddBox(PageArea(), IntRect::At(0, 0, 600, 400), 0xFF203040);
    CView* box = AddBox(back, IntRect::At(100, 100, 80, 40), 0x80FF0000);
    CView* panel = AddPanel(PageArea(), IntRect::At(40, 40, 300, 200), kPanelPicture);
    CView* added = nullptr;
    // Four rows of five factors, for red, green, blue and alpha. Red takes the third channel and
    // blue the first, so the red box turns blue, while green and alpha stay.
    const raster::ColorMatrix kSwapRedAndBlue = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    // The changes build on each other and must keep their order: the first one sets the view that
    // the colour changes use, and the last one destroys it.
    const struct {
        const char* name;
        std::function<void()> change;
    } kChanges[] = {
        {"a view added", [&] { added = AddBox(panel, IntRect::At(20, 20, 300, 30), 0xFF00FF00); }},
        {"a view moved", [&] { panel->SetPosition(200, 150); }},
        {"a view resized", [&] { box->SetSize(400, 200); }},
        {"a view brought to the front", [&] { back->BringToFront(); }},
        {"a view sent to the back", [&] { back->SendToBack(); }},
        {"a view faded", [&] { panel->SetAlpha(90); }},
        {"a view made opaque again", [&] { panel->SetAlpha(raster::kOpaque); }},
        {"a colour of the same opacity", [&] { added->SetBackgroundColor(0xFFFFFF00); }},
        {"a colour that lets through", [&] { added->SetBackgroundColor(0x4000FFFF); }},
        {"a colour taken away", [&] { added->SetBackgroundColor(raster::kTransparent); }},
        {"a colour given back", [&] { added->SetBackgroundColor(0xFF0000FF); }},
        {"a picture taken away", [&] { panel->SetShowImage(false); }},
        {"a picture shown again", [&] { panel->SetShowImage(true); }},
        {"another picture", [&] { AddPanel(panel, IntRect::At(0, 0, 280, 190), kOtherPicture)->SetAlpha(128); }},
        {"a colour matrix",
         [&] {
             box->SetColorMatrix(kSwapRedAndBlue);
             box->SetUseColorMatrix(true);
             // The one change in this table that invalidates the view itself instead of leaving
             // that to the setters.
             box->InvalidateRect();
         }},
        {"a view hidden", [&] { panel->SetVisible(false); }},
        {"a view shown", [&] { panel->SetVisible(true); }},
        {"a view removed", [&] { added->Destroy(); }},
    };
    Pass();
    for (const auto& [name, change] : kChanges) {
        change();
        Pass();
        EXPECT_TRUE(ShowsAPlainComposite()) << "after " << name;
    }
}

TEST_F(CompositorTest, AlphaMultipliesDownTheTreeAlsoThroughAFlattenedView) {
    CView* parent = AddBox(PageArea(), IntRect::At(10, 10, 50, 50));
    CView* child = AddBox(parent, IntRect::At(5, 5, 10, 10), raster::kWhite);
    parent->SetAlpha(128);
    child->SetAlpha(128);
    // 128 * 128 / 255 is 64.25, rounded to 64.
    EXPECT_EQ(child->GetEffectiveAlpha(), 64);
    for (const bool flatten : {false, true}) {
        parent->SetFlatten(flatten);
        Pass();
        // White at alpha 64 over black gives about 64 in each channel. The flattened way applies
        // the two alphas in separate steps and may round differently, hence the tolerance of 1.
        EXPECT_NEAR(PixelAt(15, 15) & 0xFF, 64, 1);
        EXPECT_EQ(InkOf({0, 0, 99, 99}), child->GetScreenRect());
    }
}

// A change under a flattened view must reach its bitmap also while the whole screen is to be composed anyway, and
// after the view has stopped flattening or is gone, changes elsewhere must still show.
TEST_F(CompositorTest, AFlattenedViewTakesInAChangeBelowItWhileTheWholeScreenIsDirty) {
    CView* parent = AddBox(PageArea(), IntRect::At(10, 10, 50, 50));
    CView* child = AddBox(parent, IntRect::At(5, 5, 10, 10), 0xFF0000FF);
    for (const auto& [flatten, color] : {std::pair{true, 0xFF00FF00u}, std::pair{false, 0xFFFF0000u}}) {
        SCOPED_TRACE(flatten);
        parent->SetFlatten(flatten);
        Pass();
        // The order matters: the screen must already be wholly dirty when the child changes, since
        // the change then adds no new dirty area and could fail to reach the parent's bitmap.
        GetCompositor().InvalidateScreen();
        child->SetBackgroundColor(color);
        Pass();
        EXPECT_EQ(PixelAt(20, 20), color & 0xFFFFFF);
    }
    EXPECT_TRUE(ShowsAPlainComposite());
}

// The render walk looks only where something changed. What changes below a view while it cannot show must still be
// painted when it shows again.
TEST_F(CompositorTest, WhatChangesWhileHiddenOrOffTheScreenIsPaintedWhenItShowsAgain) {
    // Each bringBack undoes its takeAway exactly, because the pixel checks after it count on the
    // old place of the group.
    const struct {
        const char* name;
        std::function<void(CView&)> takeAway;
        std::function<void(CView&)> bringBack;
    } kWays[] = {
        {"hidden", [](CView& group) { group.SetVisible(false); }, [](CView& group) { group.SetVisible(true); }},
        {"its parent hidden", [](CView& group) { group.GetParent()->SetVisible(false); },
         [](CView& group) { group.GetParent()->SetVisible(true); }},
        {"moved off the screen", [](CView& group) { group.SetY(900); }, [](CView& group) { group.SetY(100); }},
        {"scrolled out of its window", [](CView& group) { group.GetFirstChild()->SetY(150); },
         [](CView& group) { group.GetFirstChild()->SetY(10); }},
        {"its window made smaller", [](CView& group) { group.SetHeight(5); },
         [](CView& group) { group.SetHeight(100); }},
    };
    for (const auto& [name, takeAway, bringBack] : kWays) {
        SCOPED_TRACE(name);
        CView* outer = AddBox(PageArea(), IntRect::At(0, 0, 1024, 768));
        CView* group = AddBox(outer, IntRect::At(100, 100, 200, 100));
        group->SetClipChildren(true);
        CView* inner = AddBox(AddBox(group, IntRect::At(10, 10, 100, 50)), IntRect::At(10, 10, 50, 20), 0xFF0000FF);
        Pass();
        // The offsets 100, 10 and 10 put the inner box at 120 in both directions, so this pixel
        // lies inside it.
        EXPECT_EQ(PixelAt(125, 125), 0x0000FFu);

        takeAway(*group);
        Pass();
        inner->SetBackgroundColor(0xFF00FF00);
        inner->SetX(20);
        // A pass in which the change cannot show. It must not count the inner box as painted, or
        // the old colour and place would come back with the group.
        Pass();
        bringBack(*group);
        Pass();
        // With x = 20 the box now begins at 130.
        EXPECT_EQ(PixelAt(135, 125), 0x00FF00u);
        const platform::Picture shown = platform::Screen();
        EXPECT_TRUE(shown == FullRepaint());
        outer->Destroy();
        Pass();
    }
}

TEST_F(CompositorTest, OnlyViewsThatPaintOnTheScreenHoldPixels) {
    const size_t before = COffscreenSurface::TotalPixelBytes();
    CView* page = AddBox(PageArea(), IntRect::At(0, 0, 1024, 768), 0xFF102030);
    auto* label = Create<CTextLabel>(page);
    label->GetView()->SetSize(100, 30);
    label->GetView()->SetForegroundColor(raster::kWhite);
    label->SetLabelText(u"Text");
    // At y = 800 the page lies below the 768 rows of the screen. Although it is marked for
    // rendering there, its label must hold nothing, and back at 0 it holds its 100 * 30 pixels of
    // 4 bytes again. The page, with just a background colour, holds none.
    for (const int y : {0, 800, 0}) {
        page->SetY(y);
        if (y != 0) page->SetNeedsRender();
        Pass();
        EXPECT_EQ(COffscreenSurface::TotalPixelBytes() - before, y == 0 ? 100u * 30 * 4 : 0);
    }
}

// A large picture of the picture service is decoded when a view first draws it, given up once no view on the screen
// draws it, and decoded again when one does: the pixels on the screen stay the same.
TEST_F(CompositorTest, ALargePictureHasItsPixelsOnlyWhileAViewOnTheScreenDrawsIt) {
    CView* page = AddBox(PageArea(), IntRect::At(0, 0, 1024, 768));
    CView* backdrop = AddBox(page, IntRect::At(0, 0, 1024, 768));
    backdrop->SetImageFromFile(kGuiImageFile, static_cast<uint16_t>(Picture::Background));
    // A reference to the bitmap itself, which stays in place while its pixels come and go, so that
    // IsEmpty() can be watched through it.
    const raster::Bitmap& picture = *backdrop->PeekImage();
    // This view never gets SetShowImage(true), so its picture must stay without pixels throughout,
    // even while the page is on the screen.
    CView* later = AddBox(page, IntRect::At(0, 0, 1024, 350));
    later->SetImageFromFile(kGuiImageFile, static_cast<uint16_t>(Picture::DialogBand));
    Pass();
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_TRUE(later->PeekImage()->IsEmpty());

    backdrop->SetShowImage(true);
    Pass();
    ASSERT_FALSE(picture.IsEmpty());
    const uint32_t shown[] = {PixelAt(0, 0), PixelAt(512, 400), PixelAt(1023, 767)};
    EXPECT_NE(shown[1], 0u);
    page->SetVisible(false);
    Pass();
    // The pixels are required to be gone after the second pass. The test does not demand that the
    // first one drops them.
    Pass();
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_TRUE(later->PeekImage()->IsEmpty());

    page->SetVisible(true);
    Pass();
    EXPECT_FALSE(picture.IsEmpty());
    EXPECT_EQ(backdrop->GetImageWidth(), 1024);
    EXPECT_EQ((std::vector{PixelAt(0, 0), PixelAt(512, 400), PixelAt(1023, 767)}), std::vector(shown, shown + 3));
    EXPECT_TRUE(ShowsAPlainComposite());
}

// A page that is hidden gives up its caches in the pass that draws the page shown in its place, whose labels of about
// the same size take over those pixels: they must come to them clear, also where the new text does not reach at first.
// Rows scrolled out of a list's window are painted only when they come into it.
TEST_F(CompositorTest, RowsOutsideTheirWindowHoldNoPixelsUntilTheyShow) {
    constexpr int kRowHeight = 30;
    constexpr int kRows = 10;
    constexpr int kWindowHeight = 100;
    const size_t before = COffscreenSurface::TotalPixelBytes();
    CView* window = AddBox(PageArea(), IntRect::At(0, 0, 200, kWindowHeight));
    window->SetClipChildren(true);
    CView* rows = AddBox(window, IntRect::At(0, 0, 200, kRowHeight * kRows));
    for (int row = 0; row < kRows; ++row) {
        auto* label = Create<CTextLabel>(rows);
        label->GetView()->SetPosition(0, row * kRowHeight);
        label->GetView()->SetSize(200, kRowHeight);
        // The row number becomes the blue value, so a pixel beside the text tells which row it
        // belongs to.
        label->GetView()->SetBackgroundColor(raster::kBlack | row);
        label->GetView()->SetForegroundColor(raster::kWhite);
        label->SetLabelText(u"Row");
    }
    Pass();
    // The window draws nothing itself; four rows reach into it.
    EXPECT_EQ(COffscreenSurface::TotalPixelBytes() - before, 4u * 200 * kRowHeight * 4);
    // Moves the rows up by 150, so that row 5 begins at y = 0. Row 8 then covers y = 90 to 119, of
    // which the window shows the first 10 lines.
    rows->SetY(-5 * kRowHeight);
    Pass();
    EXPECT_EQ(PixelAt(190, 10), 5u);
    EXPECT_EQ(PixelAt(190, 95), 8u);
    EXPECT_TRUE(ShowsAPlainComposite());
}

// A rotated window clips to the rectangle around it, where a child that lies beside the window's own rectangle shows.
TEST_F(CompositorTest, AChildBesideARotatedWindowShowsInTheCornersOfItsClip) {
    constexpr raster::Color kBeside = 0xFF00FF00;
    constexpr int kTurn = 45;
    CView* turned = AddBox(PageArea(), IntRect::At(100, 100, 40, 40));
    CView* window = AddBox(turned, IntRect::At(0, 0, 40, 40), 0xFF203040);
    window->SetClipChildren(true);
    // Begins where the window's 40 pixels end, so without the turn nothing of it would show.
    // Turned by 45 degrees, the window needs a rectangle about 57 pixels wide around it, and part
    // of this child falls into that.
    AddBox(window, IntRect::At(40, 0, 20, 20), kBeside);
    turned->SetRotation(kTurn);
    Pass();
    const platform::Picture screen = platform::Screen();
    // Looks for the colour anywhere on the screen, as the test does not fix where the turned child
    // lands.
    EXPECT_TRUE(
        std::ranges::any_of(screen.pixels, [&](uint32_t pixel) { return (pixel & 0xFFFFFF) == (kBeside & 0xFFFFFF); }));
}

// A needle that lies left of the screen, turned half round a pivot on it, shows at the pivot's other side: turned by
// itself, or by the view that holds it.
TEST_F(CompositorTest, ATurnedViewWhoseRectangleLiesOffTheScreenShowsWhereItIsTurnedTo) {
    constexpr raster::Color kNeedle = 0xFFFF8000;
    constexpr int kHalfTurn = 180;
    constexpr int kPivotX = 20;
    constexpr int kPivotY = 40;
    for (const bool turnedByItsHolder : {false, true}) {
        CView* holder = AddBox(PageArea(), IntRect::At(kPivotX, kPivotY, 10, 10));
        CView* needle = AddBox(holder, IntRect::At(-80, 0, 40, 10), kNeedle);
        CView* turned = turnedByItsHolder ? holder : needle;
        // Puts the pivot at x = 20 on the screen in both turns: 0 for the holder, which begins
        // there, and 80 for the needle, which begins at -60. Half a turn then takes the needle
        // from -60 to -20 over to 60 to 100.
        turned->SetPivotX(kPivotX - turned->GetScreenRect().left);
        turned->SetRotation(kHalfTurn);
        Pass();
        const platform::Picture screen = platform::Screen();
        EXPECT_TRUE(std::ranges::any_of(screen.pixels, [&](uint32_t pixel) { return pixel == kNeedle; }))
            << (turnedByItsHolder ? "turned by its holder" : "turned by itself");
        holder->Destroy();
        Pass();
    }
}

TEST_F(CompositorTest, LabelsThatTakeOverTheCachesOfHiddenOnesShowNothingOfThem) {
    struct Page {
        std::u16string_view text;
        int labelWidth;
        CView* view = nullptr;
        CTextLabel* label = nullptr;
    };
    // The second label is too large for the first one's pixels, and the third fits into the second one's.
    Page pages[] = {{u"oooooooooooooooo", 200}, {u"WWWWWWWWWWWWWWWW", 210}, {u"i", 200}};
    const size_t before = COffscreenSurface::TotalPixelBytes();
    for (Page& page : pages) {
        page.view = AddBox(PageArea(), IntRect::At(0, 0, 1024, 768), 0xFF102030);
        page.label = Create<CTextLabel>(page.view);
        page.label->GetView()->SetSize(page.labelWidth, 30);
        page.label->GetView()->SetForegroundColor(raster::kWhite);
        page.label->SetLabelText(page.text);
        page.view->SetVisible(&page == pages);
    }
    Pass();
    const platform::Picture fresh = platform::Screen();

    for (size_t shown = 1; shown < std::size(pages); ++shown) {
        // Hiding one page and showing the next fall into the same pass, which is when the pixels
        // can change hands.
        pages[shown - 1].view->SetVisible(false);
        pages[shown].view->SetVisible(true);
        Pass();
    }
    // The third label has the size of the first, so with the same text the screen must look the
    // same. Remains of the wide letters from the second page would show as a difference.
    pages[2].label->SetLabelText(pages[0].text);
    Pass();
    EXPECT_TRUE(platform::Screen() == fresh);
    // Two pages are hidden by now, and what is still held is the third label at its own size.
    EXPECT_EQ(COffscreenSurface::TotalPixelBytes() - before, 200u * 30 * 4);
}

// A hidden tab page keeps its texts packed, at a byte a pixel once setup waits for input, and shows them again without
// painting them. Put back, a label's pixels beside its text hold whatever the memory held: here another label's, which
// left the screen in the same pass. A longer text painted later must find them clear.
TEST_F(CompositorTest, AHiddenPageShowsItsTextsAgainAsTheyWerePaintedAndTheirSurroundsClear) {
    const auto addLabel = [](CView* parent, std::u16string_view text) {
        auto* label = Create<CTextLabel>(parent);
        label->GetView()->SetPosition(10, 10);
        label->GetView()->SetSize(300, 30);
        label->GetView()->SetForegroundColor(raster::kWhite);
        label->SetLabelText(text);
        return label;
    };
    CView* page = AddBox(PageArea(), IntRect::At(0, 100, 1024, 600), 0xFF102030);
    page->SetPackWhenHidden(true);
    CTextLabel* label = addLabel(page, u"Short");
    Pass();
    // The part leaves out the rows above y = 100, where the other label of the loop lies, so that
    // it can be compared whether that label is there or not.
    const platform::Picture painted = platform::Screen().Part(0, 100, 1024, 600);
    const size_t packedBefore = COffscreenSurface::TotalPackedBytes();
    for (const bool waited : {false, true}) {
        SCOPED_TRACE(waited ? "shown after setup waited" : "shown at once");
        CView* leaving = addLabel(PageArea(), u"WWWWWWWWWWWWWWWWWWWWWW")->GetView();
        // As the first child it comes before the page, so a walk in child order reaches the
        // leaving label before the page's label.
        PageArea()->MoveChildToStart(leaving);
        // The end of the loop sets a longer text, and the second turn has to start from the one in
        // the painted picture.
        label->SetLabelText(u"Short");
        Pass();
        page->SetVisible(false);
        Pass();
        const size_t packed = COffscreenSurface::TotalPackedBytes();
        EXPECT_GT(packed, packedBefore);
        if (waited) {
            // A further pass after the one that hid the page, which must pack the texts more
            // tightly than they were at first.
            Pass();
            EXPECT_LT(COffscreenSurface::TotalPackedBytes(), packed);
        }

        // Moved below the screen in the pass that shows the page, so that its pixels become free
        // just when the page's label needs some.
        leaving->SetY(900);
        page->SetVisible(true);
        Pass();
        // Once unpacked, the texts must not be held in packed form as well.
        EXPECT_EQ(COffscreenSurface::TotalPackedBytes(), packedBefore);
        EXPECT_TRUE(platform::Screen().Part(0, 100, 1024, 600) == painted);
        label->SetLabelText(u"A text that reaches further than the one before");
        Pass();
        const platform::Picture shown = platform::Screen();
        EXPECT_TRUE(shown == FullRepaint());
        leaving->Destroy();
    }
}

TEST_F(CompositorTest, BlurSpreadsAnEdgeOverTwentyOnePixels) {
    AddBox(PageArea(), IntRect::At(0, 0, 100, 768), 0xFFD22A00);
    // A view of a single pixel far from the edge at x = 100, yet the edge is checked on row 0: the
    // blur covers all that lies below the view, not just its own area.
    AddBox(PageArea(), IntRect::At(500, 500, 1, 1))->SetBlurBehind(true);
    Pass();
    EXPECT_EQ(PixelAt(89, 0), 0xD22A00u);
    // Each result is the mean of 21 pixels, 10 to either side. Around x = 109 these are 99 to 119,
    // of which one is coloured: 0xD2 / 21 is 0x0A and 0x2A / 21 is 0x02. Around 89 all are
    // coloured, and around 110 none.
    EXPECT_EQ(PixelAt(109, 0), 0x0A0200u);
    EXPECT_EQ(PixelAt(110, 0), 0u);
}

TEST_F(CompositorTest, ASavedScreenCanBeRestoredMoreThanOnce) {
    CView* box = AddBox(PageArea(), IntRect::At(0, 0, 9, 9), 0xFF112233);
    Pass();
    GetDisplay().RestoreScreen();
    GetDisplay().SaveScreen();
    // Two rounds, as the first restore must not use up the saved copy. The pass in each puts the
    // new colour on the screen, so that there is something to undo.
    for (const raster::Color color : {0xFF445566, 0xFF778899}) {
        box->SetBackgroundColor(color);
        Pass();
        GetDisplay().RestoreScreen();
        EXPECT_EQ(PixelAt(3, 3), 0x112233u);
    }
}

TEST_F(CompositorTest, ScreensNestAndAnyNumberOfSessionsStillDraws) {
    AddBox(PageArea(), IntRect::At(0, 0, 9, 9), 0xFF112233);
    for (int session = 0; session < 12; ++session) OpenScreen();
    // PageArea() now belongs to the innermost screen, so this box covers the first one without
    // being its sibling.
    AddBox(PageArea(), IntRect::At(0, 0, 9, 9), raster::kWhite);
    Pass();
    EXPECT_EQ(PixelAt(3, 3), 0xFFFFFFu);
    // Closes as many screens as were opened, which leaves the fixture's own screen with the box
    // drawn at the start.
    for (int session = 0; session < 12; ++session) CloseScreen();
    Pass();
    EXPECT_EQ(PixelAt(3, 3), 0x112233u);
}

}  // namespace
