// Draws the care worker's screen (AdminView, admin_screen.h) with the
// UIRenderer's fonts, palette and the shared drawing helpers: the heading,
// the players' list or the overview's table, the name box with the input
// method's composition underlined, the code's boxes, the buttons and the
// focus ring, and the message line. One player's chart is the records
// screen's drawing, headed with that player's name.
#pragma once

#include "admin_screen.h"
#include "ui.h"

namespace larnivo {

// Draws the whole screen, background included, onto `ui.screen`.
void draw_admin(UIRenderer& ui, const AdminView& view);

}  // namespace larnivo
