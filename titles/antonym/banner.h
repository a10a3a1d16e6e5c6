// The banner every build prints on standard output at start-up.
#pragma once

namespace larnivo {

void print_banner();

}  // namespace larnivo
