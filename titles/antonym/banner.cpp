#include "banner.h"

#include <cstdio>
#include <string>

#include "../../engine/platform.h"
#include "language.h"

namespace larnivo {

// Written with stdio: the program has no other use for iostreams, whose
// locale set-up would add some 100 kB of resident code.
void print_banner() {
    const std::string rule(60, '=');
    const std::string banner = rule + '\n' + GAME_TITLE + '\n' + GAME_SUBTITLE + '\n' + rule + '\n' +
                               "현재 플랫폼: " + get_platform() + '\n';
    std::fputs(banner.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace larnivo
