// The list of changes that stands before "save and reset", and the popup that shows the last saved list.
#pragma once

void OpenSaveReview();
void OpenChangeLogPopup();
