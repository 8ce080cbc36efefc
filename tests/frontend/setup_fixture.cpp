/*
 * Finds rows, links and buttons by walking the nodes under gShownPage and comparing the texts that
 * they show, then works them with keys and clicks sent through machine. Focus steps until
 * FocusedText matches, and Activate, Choose and Enter build on it, while Click goes by the view's
 * place on the screen. Lookups walk the page afresh, because a key press or click can put another
 * page in front.
 */
#include "tests/frontend/setup_fixture.h"

#include <algorithm>

#include "board/forms_driver.h"
#include "frontend/bridge/display_texts.h"
#include "frontend/pages/page_manager.h"
#include "gui/framework/timers.h"
#include "tests/support/paths.h"
#include "uefi/base/text.h"

using namespace std::chrono_literals;
using namespace platform::keys;

namespace {

// Bounds Focus, so that a text that never gets the focus ends in a failed assertion and not in an
// endless loop.
constexpr int kMostSteps = 80;

// The climb stops at the first hidden ancestor, so it reaches null only when the view and all its
// parents are visible. A node without a view counts as hidden.
bool IsVisible(const PageNode& node) {
    const CView* view = node.View();
    if (!view) return false;
    while (view && view->IsVisible()) view = view->GetParent();
    return !view;
}

template <typename Visit>
void ForEachVisibleNode(const Visit& visit) {
    if (!gShownPage) return;
    ForEachNode(*gShownPage, [&](PageNode& node) {
        if (IsVisible(node)) visit(node);
    });
}

std::string TextOf(const PageNode& node) { return ToAscii(node.model.shown.Text()); }

// A position in this list is both the number that a combo box holds, for ValueOf, and the count of
// Down presses from the top, for Choose.
std::vector<std::u16string> OptionsOf(PageNode& value) {
    auto options = std::get<OptionTexts>(BuildOptionList(value));
    options.ReadAll();
    return options.entries;
}

PageNode* ValueNode(PageNode* prompt) { return prompt ? FindNodeByCode(prompt->parent, ModelCode::Value) : nullptr; }

}  // namespace

SetupTest::SetupTest() {
    board::CreateSettings();
    board::form::Setup::kStartInBriskMode.Store(0);
    board::form::Setup::kNoTabAnimation.Store(1);
}

std::vector<std::string> SetupTest::Texts() {
    std::vector<std::string> texts;
    ForEachVisibleNode([&](const PageNode& node) {
        if (!TextOf(node).empty()) texts.push_back(TextOf(node));
        // List entries sit in the node's payload and are not nodes, so Shows finds them but
        // NodeWith does not.
        for (const std::u16string& entry : node.model.payload.list.texts) texts.push_back(ToAscii(entry));
    });
    return texts;
}

bool SetupTest::Shows(const std::string& text) { return std::ranges::count(Texts(), text) > 0; }

PageNode* SetupTest::NodeWith(const std::string& text) {
    PageNode* found = nullptr;
    ForEachVisibleNode([&](PageNode& node) {
        if (!found && node.model.code != ModelCode::BackButton && TextOf(node) == text) found = &node;
    });
    return found;
}

std::string SetupTest::ValueOf(const std::string& prompt) {
    PageNode* value = ValueNode(NodeWith(prompt));
    if (!value) return "(no such row)";
    const WidgetValue& shown = value->model.shown;
    if (value->kind == WidgetKind::ComboBox) return ToAscii(OptionsOf(*value).at(shown.Number()));
    return shown.IsText() ? TextOf(*value) : std::to_string(shown.Number());
}

VisualState SetupTest::StateOf(const std::string& prompt) {
    const PageNode* node = NodeWith(prompt);
    return !node ? VisualState::Hidden : node->View()->IsEnabled() ? VisualState::Normal : VisualState::Greyed;
}

std::string SetupTest::FocusedText() {
    const WidgetBinding* model = FocusedModel();
    if (!model) return "(no focus)";
    // When the focus is on a row's value, the prompt comes from the same parent, which lets Focus
    // match a setting by its prompt.
    const bool isValue = model->code == ModelCode::Value;
    return TextOf(isValue ? *FindNodeByCode(model->node->parent, ModelCode::Prompt) : *model->node);
}

void SetupTest::Open(const std::string& tab, const std::vector<std::string>& links) {
    Click(tab);
    for (const std::string& link : links) Activate(link);
}

void SetupTest::Focus(const std::string& text) {
    for (int step = 0; step < kMostSteps && FocusedText() != text; ++step) {
        const PageNode* wanted = NodeWith(text);
        const WidgetBinding* focused = FocusedModel();
        // Worked out anew at each step; without a wanted node or a focus it goes Down.
        const bool isAbove = wanted && focused && wanted->View()->GetScreenY() < focused->node->View()->GetScreenY();
        machine.Press(isAbove ? kUp : kDown);
    }
    ASSERT_EQ(FocusedText(), text) << testing::PrintToString(Texts());
}

void SetupTest::Activate(const std::string& text) {
    // A fatal assertion returns only from the function it stands in, so this check keeps Enter
    // from reaching some other item.
    ASSERT_NO_FATAL_FAILURE(Focus(text));
    machine.Press(kEnter);
}

void SetupTest::Choose(const std::string& prompt, const std::string& option) {
    ASSERT_NO_FATAL_FAILURE(Focus(prompt));
    const auto options = OptionsOf(*ValueNode(NodeWith(prompt)));
    const auto wanted = std::ranges::find(options, ToUcs2(option));
    ASSERT_NE(wanted, options.end()) << option;
    // Home makes the start independent of the current option: for index 2 the keys are Enter,
    // Home, Down, Down, Enter.
    machine.Press({kEnter, kHome});
    for (auto steps = wanted - options.begin(); steps > 0; --steps) machine.Press(kDown);
    machine.Press(kEnter);
}

void SetupTest::Enter(const std::string& prompt, std::u16string_view text) {
    ASSERT_NO_FATAL_FAILURE(Focus(prompt));
    for (size_t left = ValueOf(prompt).size(); left > 0; --left) machine.Press(kBackspace);
    machine.Type(text);
    machine.Press(kEnter);
}

void SetupTest::Click(const std::string& text) {
    const PageNode* node = NodeWith(text);
    ASSERT_NE(node, nullptr) << text << " is not among " << testing::PrintToString(Texts());
    const CView& view = *node->View();
    machine.Click(view.GetScreenX() + view.GetWidth() / 2, view.GetScreenY() + view.GetHeight() / 2);
}

void SetupTest::RunInSetup(std::function<void()> code) {
    // The callback needs the id that AddCallbackTimer returns only once the callback is made, so
    // the two share it.
    const auto timer = std::make_shared<TimerId>();
    const auto runOnce = [timer, code] {
        // RemoveTimer may destroy the stored callback with its captures, so a copy on the stack is
        // what runs. Removal comes first, or the timer could fire again while a dialog opened by
        // the code is running.
        const std::function<void()> kept = code;
        GetTimerManager().RemoveTimer(*timer);
        kept();
    };
    *timer = GetTimerManager().AddCallbackTimer(runOnce, 1);
    machine.RunFor(300ms);
}

void SetupTest::SaveScreen(const std::string& name) { platform::Screen().SavePng(BuildPath(name + ".png")); }
