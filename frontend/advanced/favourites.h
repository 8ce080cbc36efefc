// The user's favourite settings: the list, its storage, and the tab that shows it.
#pragma once

#include <vector>

#include "frontend/pages/page_node.h"

// Adds the board's default favourites, unless the user has a stored list or has deleted them all.
void BuildFavouritesList();

// Reads the stored list, once a boot, and builds the tree map that edits it.
void LoadFavourites();
EFI_STATUS SaveFavourites();

// The controls of those favourites that exist and can be shown in one row.
std::vector<ControlRecord*> FavouriteControls();

// Each returns whether the list changed.
bool AddFavourite(const ControlRecord& control);
bool RemoveFavourite(const ControlRecord& control);

void DeleteAllFavourites();
void RecoverDefaultFavourites();

// Builds the rows again when the list has changed since they were built. A page made ready before it is shown gets its
// rows then, and keeps its widgets when it opens.
void BuildChangedFavouriteRows(PageNode& page);

// The handler of the favourites tab.
void OpenFavouritesTab(WidgetBinding& tab);
