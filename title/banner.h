// The banner every build prints on standard output at start-up.
#pragma once

void print_banner();
