// Browser side of the page lookups: __viltaCanvasMetrics, read afresh at
// every press from the page's global scope.
#include <emscripten.h>

#include "platform_utils.h"

// clang-format off
// Writes the eight members in the order below into `out` and gives a bit per
// member that is a finite number; -1 when the object is missing or reading
// it threw.
EM_JS(int, larnivo_js_canvas_metrics, (double* out), {
  try {
    var m = globalThis["__viltaCanvasMetrics"];
    if (m === undefined || m === null) return -1;
    var names = ["left", "top", "width", "height", "clientX", "clientY", "viewportWidth", "viewportHeight"];
    var mask = 0;
    for (var i = 0; i < names.length; i++) {
      var v = m[names[i]];
      if (typeof v === "number" && isFinite(v)) {
        HEAPF64[(out >> 3) + i] = v;
        mask |= (1 << i);
      }
    }
    return mask;
  } catch (e) {
    return -1;
  }
});
// clang-format on

std::optional<CanvasMetrics> _get_web_canvas_metrics() {
    double values[8] = {};
    const int mask = larnivo_js_canvas_metrics(values);
    if (mask < 0) return std::nullopt;
    std::optional<double> CanvasMetrics::*const members[8] = {
        &CanvasMetrics::left,    &CanvasMetrics::top,           &CanvasMetrics::width,
        &CanvasMetrics::height,  &CanvasMetrics::clientX,       &CanvasMetrics::clientY,
        &CanvasMetrics::viewportWidth, &CanvasMetrics::viewportHeight};
    CanvasMetrics metrics;
    for (int i = 0; i < 8; ++i)
        if (mask & (1 << i)) metrics.*members[i] = values[i];
    return metrics;
}
