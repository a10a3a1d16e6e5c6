// The local broken-down time on Windows.
#include "local_clock.h"

namespace larnivo {

bool local_calendar_time(std::time_t t, std::tm& out) { return localtime_s(&out, &t) == 0; }

}  // namespace larnivo
