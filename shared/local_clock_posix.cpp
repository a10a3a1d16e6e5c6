// The local broken-down time on POSIX systems and in the browser.
#include "local_clock.h"

namespace larnivo {

bool local_calendar_time(std::time_t t, std::tm& out) { return localtime_r(&t, &out) != nullptr; }

}  // namespace larnivo
