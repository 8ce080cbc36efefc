/*
 * Lets the user pick the language from a list below the language button. Opening the popup builds
 * and shows its page; the list then asks for its rows with FillList and reports the chosen row
 * with Activated. A row's index is also the number kept in the language variable, so the rows must
 * stay in the order of gLanguages.
 */
#include "frontend/header/language_popup.h"

#include "engine/hii_strings.h"
#include "engine/values/variables.h"
#include "frontend/bridge/refresh.h"
#include "frontend/header/tooltip.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "frontend/theme/styles.h"

PageNode* gLanguagePopup = nullptr;

namespace {

constexpr int kGapBelowButton = 3;

void ListLanguages(ListSource& list) {
    list.texts.clear();
    for (const Language& language : gLanguages) list.texts.push_back(language.name);
    const uint64_t current = ReadVariableNumber(VariableIndex::kLanguage, 0, sizeof(uint16_t)).value_or(0);
    // A missing or too large number selects the first row: with five languages, a stored 7 gives
    // 0.
    list.selected = current < gLanguages.size() ? static_cast<uint16_t>(current) : 0;
}

// The choice is stored at once; it does not wait for a save.
void ChooseLanguage(uint16_t index) {
    WriteVariableField(VariableIndex::kLanguage, 0, BytesOf(index));
    StoreVariableField(VariableIndex::kLanguage, 0, BytesOf(index));
    AdoptStoredLanguage();
    RefreshBriskPanels();
    // Bringing the current page to the front is also what closes the popup.
    ShowCurrentPageWithAdvancedFocus();
}

void OnLanguageSelected(WidgetBinding& list, NodeEvent event) {
    if (event.action == NodeAction::FillList) ListLanguages(list.payload.list);
    if (event.action == NodeAction::Activated) ChooseLanguage(static_cast<uint16_t>(event.value));
}

enum class Part { Root, List };

constexpr PageTemplateRow kPopup[] = {
    {.id = Part::Root, .kind = WidgetKind::Page, .style = Part::Root, .model = ModelCode::Popup},
    {.parent = Part::Root,
     .kind = WidgetKind::ListBox,
     .style = Part::List,
     .handler = OnLanguageSelected,
     .model = ModelCode::List},
};

constexpr StyleGroup kStyles[] = {
    {Part::Root, {Box(0, 0, 250, 300)}},
    {Part::List, {theme::kListBox, Box(0, 0, 250, 300), {Attr::CancelOnOutsideRelease, true}}},
};

}  // namespace

void OpenLanguagePopup() {
    BuildPage(gLanguagePopup, kPopup, kStyles);
    ShowPage(gLanguagePopup);
}

void OnLanguageButton(WidgetBinding& button, NodeEvent event) {
    if (FollowPointerWithTooltip(event, Str::LanguageTooltip)) return;
    // Set before the popup opens, so that the keyboard returns to this button when the popup is
    // closed.
    gCurrentFocus = &button;
    const CView& view = *button.node->View();
    OpenLanguagePopup();
    // The view exists only once ShowPage has run, so the position comes last. A button at y 20
    // with height 30 puts the popup at 20 + 30 + 3 = 53.
    gLanguagePopup->View()->SetPosition(view.GetScreenX(), view.GetScreenY() + view.GetHeight() + kGapBelowButton);
}
