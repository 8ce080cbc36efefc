#include "frontend/advanced/tree_map.h"

#include <algorithm>

#include "engine/forms/conditions.h"
#include "frontend/advanced/favourites.h"
#include "frontend/advanced/tabs.h"
#include "frontend/advanced/tree_map_style.h"
#include "frontend/bridge/display_texts.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/header/tooltip.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/run_time_text.h"
#include "frontend/pages/template_part.h"
#include "gui/framework/event_loop.h"
#include "gui/widgets/widget.h"
#include "uefi/vendor/setup_variable.h"

PageNode* gTreeMapPage = nullptr;

namespace {

using Style = TreeMapStyle;
using enum WidgetKind;

// Links to these forms stay leaves: their pages are tools and lists, with nothing to make a favourite of.
constexpr uint16_t kFormsWithoutItems[] = {
    0, kNeverShownFormId, 0x2726, 0x2727, 0x2728, 0x2729, 0x272B, 0x272C, 0x2737, 0x275A, 0x280B};

// What a shortcut commits on F4 or the third button. Delete and a click on its cross commit 0.
constexpr uint32_t kGoToSetting = 3;
// What a tree item commits when it gains the focus. Enter and a click on its plus commit 0.
constexpr uint32_t kItemFocused = 3;

bool gAllExpanded = false;

PageNode& FindPart(Style part) { return *FindNodeById(gTreeMapPage, part); }

// Gives nodes that were added to the open page their looks and widgets.
void ShowNewNodes(PageNode& tree) {
    ApplyStyleTable(tree, TreeMapStyles());
    if (tree.parent->widget) CreateNodeWidgets(tree);
}

void FocusFirstIn(const PageNode& node) {
    GetEventLoop().SetFocusView(CView::FindFirstFocusable(node.View()->GetFirstChild()));
}

PageNode& AppendItem(PageNode& parent, ControlRecord& control, WidgetKind kind, Style style, NodeHandler handler) {
    PageNode& item =
        AppendNode(parent, {.kind = kind, .style = style, .handler = handler, .model = ModelCode::ControlItem});
    item.model.control = &control;
    return item;
}

PageNode* FindVisibleTreePage() {
    for (const auto& tree : FindPart(Style::Trees).children) {
        if (tree->View() && tree->View()->IsVisible()) return tree.get();
    }
    return nullptr;
}

// The shortcuts

void GoToSetting(const ControlRecord& control) {
    const PageRecord* page = GetPageRecord(control.page);
    if (!page) return;
    ShowCurrentPage();
    FocusTabButton(TopLevelAncestor(*page).formId);
    SwitchToTab(page->number);
    PageNode* row = gCurrentTabPage ? FindRow(*gCurrentTabPage, control.key, control.subKey) : nullptr;
    if (row) FocusRow(*row);
}

void RemoveShortcut(PageNode& shortcut) {
    if (!RemoveFavourite(*shortcut.model.control)) return;
    const CView& view = *shortcut.View();
    if (CView* neighbour = view.GetNextSibling() ? view.GetNextSibling() : view.GetPrevSibling()) {
        GetEventLoop().SetFocusView(neighbour);
    } else if (const PageNode* tree = FindVisibleTreePage()) {
        FocusFirstIn(*tree);
    }
    FreeNode(shortcut);
}

void OnShortcutEvent(WidgetBinding& shortcut, NodeEvent event) {
    if (event.action != NodeAction::Activated) return;
    if (event.value == kGoToSetting) {
        GoToSetting(*shortcut.control);
    } else {
        RemoveShortcut(*shortcut.node);
    }
}

void AppendShortcut(ControlRecord& control) {
    ShowNewNodes(AppendItem(FindPart(Style::Shortcuts), control, LayeredButton, Style::Shortcut, OnShortcutEvent));
}

void RebuildShortcutList() {
    FreeChildNodes(FindPart(Style::Shortcuts));
    for (ControlRecord* control : FavouriteControls()) AppendShortcut(*control);
}

void OnDeleteAll() {
    DeleteAllFavourites();
    RebuildShortcutList();
}

void OnRecoverDefault() {
    RecoverDefaultFavourites();
    RebuildShortcutList();
}

// The trees

void OnTreeItemEvent(WidgetBinding& item, NodeEvent event) {
    if (event.action != NodeAction::Activated) return;
    if (event.value == kItemFocused) {
        ShowNodeText(FindPart(Style::HelpLine), ControlHelpText(item));
    } else if (AddFavourite(*item.control)) {
        AppendShortcut(*item.control);
    }
}

bool IsTreeItem(const ControlRecord& control) {
    if (control.type == ControlType::Label || control.type == ControlType::Text) return false;
    return control.type != ControlType::Subtitle && GetPromptToken(control.ifr) != 0 && !IsListValued(control);
}

// The page whose items hang below a link. Forms may link in a circle, so it is never one on the way here.
const PageRecord* NestedPage(const ControlRecord& link, const std::vector<uint16_t>& path) {
    const PageRecord* target = link.type == ControlType::PageLink ? GetPageRecord(link.destinationPage) : nullptr;
    if (!target || std::ranges::count(path, target->number) > 0) return nullptr;
    return std::ranges::count(kFormsWithoutItems, target->formId) > 0 ? nullptr : target;
}

void AddTreeItems(PageNode& parent, const PageRecord& page, std::vector<uint16_t>& path) {
    path.push_back(page.number);
    for (ControlRecord* control : page.controls) {
        if (!IsTreeItem(*control)) continue;
        PageNode& item = AppendItem(parent, *control, TreeNode, Style::Item, OnTreeItemEvent);
        if (const PageRecord* nested = NestedPage(*control, path)) AddTreeItems(item, *nested, path);
        if (!item.children.empty()) item.style = Style::LinkItem;
    }
    path.pop_back();
}

PageNode& FindOrBuildTreePage(const PageRecord& page) {
    PageNode& trees = FindPart(Style::Trees);
    for (const auto& tree : trees.children) {
        if (tree->model.pageNumber == page.number) return *tree;
    }
    PageNode& tree = AppendNode(trees, {.kind = VerticalList, .style = Style::Tree});
    tree.model.pageNumber = page.number;
    std::vector<uint16_t> path;
    AddTreeItems(tree, page, path);
    ShowNewNodes(tree);
    return tree;
}

void SetExpandToggle(bool expanded) {
    gAllExpanded = expanded;
    PageNode& button = FindPart(Style::ExpandAll);
    button.style = expanded ? Style::CollapseAll : Style::ExpandAll;
    ApplyStyleTable(button, TreeMapStyles());
    BindNodeTree(button, BindMode::Attach);
    FindPart(Style::ToggleLabel).model.payload.textId = expanded ? Str::CollapseAll : Str::ExpandAll;
    RedrawNodeTree(FindPart(Style::TreeButtons));
}

void ShowTreePage(const WidgetBinding& tab) {
    const PageRecord* page = GetPageRecord(tab.pageNumber);
    if (!page) return;
    PageNode& shown = FindOrBuildTreePage(*page);
    for (const auto& tree : shown.parent->children) tree->View()->SetVisible(tree.get() == &shown);
    MarkSelectedTab(FindPart(Style::Tabs), page->formId);
    FocusFirstIn(shown);
}

void OnTreeTabSelected(WidgetBinding& tab) { ShowTreePage(tab); }

void ToggleExpandAll() {
    const PageNode* tree = FindVisibleTreePage();
    if (!tree) return;
    tree->View()->BroadcastEvent(gAllExpanded ? ViewEvent::Collapse : ViewEvent::Expand);
    tree->widget->GetContentView()->SetPosition(0, 0);
    SetExpandToggle(!gAllExpanded);
}

void SendKeyToTree(KeyActionCode key) {
    if (const PageNode* tree = FindVisibleTreePage()) tree->View()->OnKey(key);
}
void TreePageUp() { SendKeyToTree(KeyActionCode::PageUp); }
void TreePageDown() { SendKeyToTree(KeyActionCode::PageDown); }

// The page

// Tab visits the parts in this order.
constexpr PageTemplateRow kTreeMap[] = {
    {.id = Style::Root, .kind = Page, .style = Style::Root, .model = ModelCode::TreeMapPage},
    TemplatePart(Style::Root, StateImage, Style::Background),
    TemplatePart(Style::Root, StateImage, Style::HeaderBand),
    TemplatePart(Style::Root, StateImage, Style::Logo),
    TemplatePart(Style::Root, TextItem, Style::Title, Str::TreeMapTitle),
    TemplatePart(Style::Root, TextItem, Style::ShortcutTitle, Str::ShortcutsTitle),
    TemplatePart(Style::Root, Page, Style::TabColumn),
    TemplatePart(Style::TabColumn, VerticalList, Style::Tabs),
    TemplatePart(Style::Root, Page, Style::Trees),
    TemplatePart(Style::Root, Page, Style::TreeButtons),
    TemplatePart(Style::TreeButtons, TextItem, Style::ToggleLabel, Str::ExpandAll),
    TemplatePart(Style::TreeButtons, Button, Style::ExpandAll, {}, ToggleExpandAll),
    TemplatePart(Style::TreeButtons, Button, Style::PageUp, {}, TreePageUp),
    TemplatePart(Style::TreeButtons, Button, Style::PageDown, {}, TreePageDown),
    TemplatePart(Style::Root, Page, Style::ShortcutArea),
    TemplatePart(Style::ShortcutArea, VerticalList, Style::Shortcuts),
    TemplatePart(Style::Root, Page, Style::Buttons),
    TemplatePart(Style::Buttons, Button, Style::RecoverButton, Str::RecoverDefault, OnRecoverDefault),
    TemplatePart(Style::Buttons, Button, Style::DeleteButton, Str::DeleteAll, OnDeleteAll),
    TemplatePart(Style::Buttons, Button, Style::ExitButton, Str::ExitEsc, ShowCurrentPage),
    TemplatePart(Style::Root, StateImage, Style::HelpPanel),
    TemplatePart(Style::Root, TextItem, Style::HelpLine, {}, {}, ModelCode::StaticText),
    TemplatePart(Style::Root, TextItem, Style::KeyHints, Str::TreeMapKeyHints),
};

const WidgetBinding* StartTab() {
    const PageNode& tabs = FindPart(Style::Tabs);
    for (const auto& tab : tabs.children) {
        if (tab->model.payload.tab.formId == kStartFormId) return &tab->model;
    }
    return tabs.FirstChild() ? &tabs.FirstChild()->model : nullptr;
}

void OpenTreeMap() {
    if (!gTreeMapPage) return;
    // Coming back through the favourites tab, not to one of its rows, has the rows rebuilt.
    if (gTreeNavigation) gCurrentFocus = SelectedTab();
    UpdateNodeTexts(*gTreeMapPage);  // This also collapses every tree.
    ShowPage(gTreeMapPage);
    SetExpandToggle(false);
    if (const WidgetBinding* tab = StartTab()) ShowTreePage(*tab);
}

}  // namespace

void BuildTreeMap() {
    BuildPage(gTreeMapPage, kTreeMap, TreeMapStyles());
    PageNode& tabs = FindPart(Style::Tabs);
    for (const PageRecord* page : TopLevelPages()) {
        const FormSetRecord* formSet = GetFormSet(*page);
        if (!formSet || formSet->guid != kSetupFormSetGuid || page->formId == kFavouritesFormId) continue;
        AppendTabButton(tabs, *page, Style::Tab, OnTreeTabSelected);
    }
    ShowNewNodes(tabs);
    RebuildShortcutList();
}

void OnFavouritesButton(WidgetBinding&, NodeEvent event) {
    if (!FollowPointerWithTooltip(event, Str::FavouritesTooltip)) OpenTreeMap();
}

void OnFavouritesKey() {
    if (gShownPage == gAdvancedPage) OpenTreeMap();
}
