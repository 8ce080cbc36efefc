// Turns page nodes into widgets and keeps the widgets in step with them.
#pragma once

#include "engine/forms/conditions.h"
#include "frontend/pages/page_node.h"

enum class BindMode { Attach, Content };

// Creates the widgets that the subtree lacks.
void RealizeNodeTree(PageNode& node);

// Attach gives each widget its model, attributes and event sink. Content gives it its data, value and state.
void BindNodeTree(PageNode& node, BindMode mode);

// Realises a subtree and binds it in both modes.
void CreateNodeWidgets(PageNode& node);
// The same for a page that is not on the screen yet: it is hidden before anything is put into it, so that nothing in it
// asks for the screen to be composed again until it is shown.
void CreateHiddenPageWidgets(PageNode& page);

// Takes the subtree's widgets off the screen. The nodes stay.
void ReleaseNodeWidgets(PageNode& node);

void RebuildNodeContent(PageNode& node);
void PushNodeTexts(PageNode& node);
void UpdateNodeState(PageNode& node);

// Greyed or hidden, as the conditions around the model's control say.
VisualState ComputeNodeState(const WidgetBinding& model);

// The state of the control's conditions. The nodes of a row share their control, so a redraw works it out once, until
// a value is written.
ConditionState ControlCondition(const ControlRecord& control);
// Tells the redraw under way that a value has changed, which other conditions may depend on.
void ForgetControlConditions();

// Works out the subtree's values again, and marks the nodes for the next RefreshNodeTree.
void UpdateNodeTexts(PageNode& node);

// Applies and clears the dirty levels of the subtree.
void RefreshNodeTree(PageNode& node);

// UpdateNodeTexts, then RefreshNodeTree.
void RedrawNodeTree(PageNode& node);

// The number of the redraw or widget binding under way, 0 outside any. What it reads may be used again until it ends.
uint32_t RedrawUnderWay();
