// Drives a visit to the graphical setup as a user would, finding things by the texts that they show.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "board/form_ids.h"
#include "frontend/pages/page_node.h"
#include "tests/support/board_fixture.h"

class SetupTest : public BoardTest {
protected:
    /// Stores the board's default settings, with Advanced Mode first and without tab animation.
    SetupTest();

    /// The texts of the page or dialog in front, list entries included, in ASCII. Rows that are scrolled away count.
    static std::vector<std::string> Texts();
    static bool Shows(const std::string& text);
    /// The visible node with that text on the page in front; null when there is none.
    static PageNode* NodeWith(const std::string& text);

    /// What the row with that prompt shows as its value: an option, a text, or a number in decimal.
    static std::string ValueOf(const std::string& prompt);
    static VisualState StateOf(const std::string& prompt);
    /// The text of the focused item; for a setting, its prompt.
    static std::string FocusedText();

    /// Clicks the tab of Advanced Mode, then opens each link in turn.
    void Open(const std::string& tab, const std::vector<std::string>& links = {});
    /// Presses Up or Down until the item has the focus.
    void Focus(const std::string& text);
    /// Focus, then Enter.
    void Activate(const std::string& text);
    /// Picks an option of a one-of from its drop-down, by keys.
    void Choose(const std::string& prompt, const std::string& option);
    /// Replaces the text of an edit box and commits it.
    void Enter(const std::string& prompt, std::u16string_view text);
    /// In the middle of the item.
    void Click(const std::string& text);

    /// Runs code inside the event loop, where it may open dialogs, as another driver's timer or callback would.
    void RunInSetup(std::function<void()> code);

    /// Keeps the screen as NAME.png in the build folder.
    static void SaveScreen(const std::string& name);
};
