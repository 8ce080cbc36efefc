// The page of five large buttons that lies behind Advanced Mode.
#pragma once

#include "frontend/pages/page_node.h"

extern PageNode* gFrontPage;

void BuildFrontPage();

// Stores the order into which the user has dragged the buttons.
EFI_STATUS SaveFrontPageLayout();
