// The help card: what the editor's gestures and its tool-bar buttons do, drawn over the editor
// while it is shown (from a click on Help until the next click).
#pragma once

#include "OURect.h"

#include <string>
#include <vector>

class OrvantaCairoGraphicManager;

namespace orvanta {

// The card's rectangle, centred in the editor's view.
OURect<short> HelpCardRect(const OURect<short>& view);

// Draws the card into `card` (HelpCardRect): the gestures, then a line for each tool-bar button
// of the given types that the card knows, in the card's order.
void DrawHelpCard(OrvantaCairoGraphicManager& gm, const OURect<short>& card, const std::vector<std::string>& buttons);

}  // namespace orvanta
