// Desktop side of the page lookups: there is no page.
#include "platform_utils.h"

std::optional<CanvasMetrics> _get_web_canvas_metrics() { return std::nullopt; }
