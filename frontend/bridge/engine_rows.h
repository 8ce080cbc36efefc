// Turns the engine's controls into rows of page nodes.
#pragma once

#include "frontend/pages/page_node.h"

// The style classes of rows made here. Advanced Mode's row style table gives them their looks.
enum class RowStyle : uint32_t {
    Row = 0x10000,
    Prompt = 0x10001,
    Link = 0x10002,
    Help = 0x10003,
    CheckBox = 0x10004,
    Subtitle = 0x10005,
    TextPrompt = 0x10006,
    TextValue = 0x10007,
    CheckBoxPrompt = 0x10009,
    OneOf = 0x1000A,
    OneOfPrompt = 0x1000B,
    Password = 0x1000C,
    Date = 0x1000F,
    Time = 0x10010,
    BackRow = 0x10011,
    EditBox = 0x10012,
};

// Checks and rules are controls too, but show nothing.
bool HasRow(const ControlRecord& control);

// Appends a node that is bound to a control.
PageNode& AppendControlNode(PageNode& parent, ControlRecord& control, ModelCode code, WidgetKind kind, NodeId style);

// Picks the widget, item class, data format and style class that show a control's value.
void MapControlToNode(PageNode& node, const ControlRecord& control);

// Appends the value node of a row, with its periodic refresh started.
PageNode& AppendValueNode(PageNode& row, ControlRecord& control);

// Appends a row for each of the page's controls, and for a list-valued one a row for each element.
void AppendPageRows(PageNode& body, const PageRecord& page);
// The same, but lists that have a row for each boot or driver option get their rows only when the page is first shown
// (SyncDynamicRows), so that starting setup costs nothing for each option.
void AppendPageRowsButOptionLists(PageNode& body, const PageRecord& page);

// Brings the rows of a page's list-valued controls in line with the engine. True when rows had to be replaced or added;
// the page is then marked for new widgets, unless rows were only added to a list that has its widgets, which makes them
// in their places at the next refresh.
bool SyncDynamicRows(PageNode& page);

// The row list of an engine page.
PageNode* FindPageBody(PageNode& node);

// A long list's row of one element of a list-valued control keeps only its own node while it is far from the window.
// Its other nodes, which may have had widgets, wait to be freed; MakeElementParts makes them again from the row's
// record.
void LetElementPartsGo(PageNode& row);
void MakeElementParts(PageNode& row);

// At the end of a visit, whose page numbers mean nothing to the next.
void ForgetDriverPageParent();
