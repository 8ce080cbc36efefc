// The text-mode page browser: a page object for every page, and the keys and clicks that work on all of them.
//
// Setup runs in the graphical front end, so nothing in the driver creates the browser. A loop that runs it draws the
// current page, offers each action to the application and then to that page, and acts on the three flags below.
#pragma once

#include <memory>
#include <vector>

#include "engine/text/browser/page.h"

enum class PageChange : uint32_t { None = 0, Tab = 1, PageLink = 2 };

class ApplicationObject : public UiObject {
public:
    /// Makes the pages from the page list.
    EFI_STATUS Initialize();
    /// Hot keys and hot clicks only.
    EFI_STATUS HandleAction(Action& action) override;

    /// Null for a page without an HII handle.
    PageObject* Page(size_t index) const { return index < pages_.size() ? pages_[index].get() : nullptr; }
    PageObject* CurrentPage() const { return Page(currentPage); }
    /// Does nothing when there is no such page.
    void ShowPage(size_t index, PageChange how);
    /// Makes anew the pages whose forms a driver has changed.
    void UpdatePages();

    ActionSource actionSource;
    uint32_t currentPage = 0;
    /// Until the new page has been drawn.
    PageChange change = PageChange::None;
    bool redraw = true;
    /// A boot from setup has cleared the console.
    bool consoleReset = false;
    bool exit = false;

private:
    void LeaveLostPage();

    std::vector<std::shared_ptr<PageObject>> pages_;
};

/// Made with new; ShutDownPageBrowser deletes it.
extern ApplicationObject* gApplication;

/// Null without a browser.
PageObject* CurrentBrowserPage();
/// A control in the list of the current page, or null.
ControlObject* FindPageControl(ControlType type, EFI_HII_HANDLE handle, uint16_t questionId);
