/*
 * Passes this title's own name texts to the engine's shared banner printer.
 */
#include "banner.h"

#include "../../engine/title_list.h"
#include "language.h"

namespace larnivo {

void print_banner() { print_title_banner(GAME_TITLE, GAME_SUBTITLE); }

}  // namespace larnivo
