// The care worker's screen, drawn from its view.
#include "admin_draw.h"

#include "../shared/senior_helpers.h"

namespace larnivo {

void draw_admin(UIRenderer& ui, const AdminView& view) {
    const Palette& c = ui.constants.colors;
    fill_screen(ui.screen, c.BACKGROUND);
    draw_text(ui.screen, *ui.font_large, view.heading, c.BLACK, Anchor::Center, ui.constants.screen_width / 2, 54);
}

}  // namespace larnivo
