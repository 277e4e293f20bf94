#pragma once

namespace horodial {

class TextScreen;

// The start-up picture: twenty framed rows from row 1, then the two centred
// lines on rows 22 and 23, in the current colour.
void DrawTitleScreen(TextScreen& screen);

}  // namespace horodial
