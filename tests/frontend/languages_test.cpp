#include "engine/hii_strings.h"
#include "frontend/advanced/advanced_style.h"
#include "frontend/advanced/page_rows.h"
#include "frontend/advanced/tabs.h"
#include "frontend/advanced/tree_map.h"
#include "frontend/bridge/engine_rows.h"
#include "frontend/front_page/boot_panels.h"
#include "frontend/front_page/front_page.h"
#include "frontend/header/language_popup.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/run_time_text.h"
#include "gui/framework/deferred_updates.h"
#include "gui/widgets/widget.h"
#include "tests/frontend/setup_fixture.h"
#include "uefi/base/text.h"

using namespace std::chrono_literals;
using namespace platform::keys;

namespace {

class LanguagesTest : public SetupTest {
protected:
    void OpenPopup() {
        const CView& button = *FindNodeByClass(gAdvancedPage, AdvancedStyle::LanguageButton)->View();
        machine.Click(button.GetScreenX() + 10, button.GetScreenY() + 10);
        ASSERT_EQ(gShownPage, gLanguagePopup);
    }

    void ChooseLanguage(size_t index) {
        OpenPopup();
        machine.Press(kHome);
        for (size_t step = 0; step < index; ++step) machine.Press(kDown);
        machine.Press(kEnter);
    }
};

TEST_F(LanguagesTest, RunTimeTextIsSetInEveryLanguageAndCut) {
    LoadDriver();
    ASSERT_EQ(SetHiiStringAllLanguages(Str::HardwareMonitor, std::u16string(2000, u'%')), EFI_SUCCESS);
    for (const char* language : {"en-US", "de-DE", "ko-KR"}) {
        EXPECT_EQ(GetHiiString(gEngineHiiHandle, static_cast<uint16_t>(Str::HardwareMonitor), language),
                  std::u16string(1023, u'%'));
    }
    EXPECT_TRUE(EFI_ERROR(SetHiiStringAllLanguages(nullptr, 1, u"x")));
}

TEST_F(LanguagesTest, ChoiceIsStoredAndShownAtOnceButEscapeChangesNothing) {
    EnterSetup();
    Open("Boot");
    OpenPopup();
    machine.Press({kDown, kEsc});
    EXPECT_EQ(gCurrentLanguageCode, "en-US");

    ChooseLanguage(1);
    EXPECT_EQ(ByteReader{ReadVariable(u"PlatformLang").value()}.Ascii(), gLanguages.at(1).code);
    EXPECT_EQ(gCurrentTabPage->model.formId, 10015);
    EXPECT_FALSE(Shows("Hardware Monitor"));
    EXPECT_FALSE(Shows("Fast Boot"));

    OpenPopup();
    machine.Press({kUp, kEnter});  // The list opens on the current language.
    EXPECT_TRUE(Shows("Fast Boot"));
}

// Each language's texts have to fit the same boxes, at the design size and on a low screen.
class TextFitTest : public LanguagesTest, public testing::WithParamInterface<int> {
protected:
    static bool Inside(const CView& inner, const CView& outer) {
        const raster::IntRect a = inner.GetScreenRect();
        const raster::IntRect b = outer.GetScreenRect();
        return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
    }

    static void ExpectTextsToFit(PageNode& tree) {
        ForEachNode(tree, [](const PageNode& node) {
            if (!node.widget || !node.View()->IsVisible() || node.model.shown.Text().empty()) return;
            SCOPED_TRACE(gCurrentLanguageCode + ": " + platform::ToUtf8(node.model.shown.Text()));
            if (node.kind == WidgetKind::Button) {
                EXPECT_TRUE(Inside(*node.widget->GetContentView()->GetFirstChild(), *node.View()));
            }
            if (node.parent->kind == WidgetKind::HorizontalList || node.parent->style == AdvancedStyle::Reading) {
                EXPECT_TRUE(Inside(*node.View(), *node.parent->View()));
            }
        });
    }
};

TEST_P(TextFitTest, NothingIsClipped) {
    platform::SetDisplayModes({{800, 600}, {1024, GetParam()}});
    EnterSetup();
    machine.RunFor(3s);
    for (size_t language = 0; language < gLanguages.size(); ++language) {
        ChooseLanguage(language);
        ExpectTextsToFit(*gAdvancedPage);
        machine.Press({kF3, kEsc});
        ExpectTextsToFit(*gTreeMapPage);
        for (PageNode* page : {gFrontPage, gBootPriorityPanel, gBbsMenuPanel}) {
            ShowPage(page);
            ExpectTextsToFit(*page);
        }
        ShowCurrentPage();
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenHeights, TextFitTest, testing::Values(768, 600));

}  // namespace
