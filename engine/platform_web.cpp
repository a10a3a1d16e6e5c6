// The browser build: the page hosts the canvas, the game reaches the page-
// global objects __viltaGameUi and __viltaCanvasMetrics by name at every use
// and never keeps them, so the page may define or replace them at any time.
// Every exception the page throws stays on the JavaScript side.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"
#include "web_dom_overlay.h"

// clang-format off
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

EM_JS(int, larnivo_js_game_ui_present, (), {
  try {
    var ui = globalThis["__viltaGameUi"];
    return (ui !== undefined && ui !== null) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, larnivo_js_set_state, (const char* json), {
  try {
    var ui = globalThis["__viltaGameUi"];
    if (ui === undefined || ui === null) return 0;
    ui["setState"](UTF8ToString(json));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, larnivo_js_focus_canvas, (), {
  try {
    var ui = globalThis["__viltaGameUi"];
    if (ui !== undefined && ui !== null) ui["focusCanvas"]();
  } catch (e) {
  }
});

// Calls consumeAction() and describes its result: gives the kind (0
// undefined, 1 null, 2 boolean, 3 number, 4 string, 5 anything else), or -1
// when the object is missing or the call (or String() of its result) threw.
// For a boolean or a number its numeric value goes to `number`; for every
// other kind but undefined and null the UTF-8 length of String(result) goes
// to `length`, and the text is kept for the take step below. The two steps
// let the C++ side own the buffer, so the text passes unchanged, even with a
// NUL in it.
EM_JS(int, larnivo_js_consume_action_begin, (double* number, int* length), {
  Module["larnivoPendingAction"] = undefined;
  try {
    var ui = globalThis["__viltaGameUi"];
    if (ui === undefined || ui === null) return -1;
    var r = ui["consumeAction"]();
    if (r === undefined) return 0;
    if (r === null) return 1;
    var kind = 5;
    var t = typeof r;
    if (t === "boolean") kind = 2;
    else if (t === "number" || t === "bigint") kind = 3;
    else if (t === "string") kind = 4;
    if (kind === 2 || kind === 3) HEAPF64[number >> 3] = Number(r);
    var text = String(r);
    Module["larnivoPendingAction"] = text;
    HEAP32[length >> 2] = lengthBytesUTF8(text);
    return kind;
  } catch (e) {
    return -1;
  }
});

EM_JS(void, larnivo_js_consume_action_take, (char* buffer, int size), {
  var text = Module["larnivoPendingAction"];
  Module["larnivoPendingAction"] = undefined;
  if (typeof text !== "string") text = "";
  stringToUTF8(text, buffer, size);
});
// clang-format on

namespace larnivo {

bool game_owns_speech_switch() { return false; }

bool game_keeps_players() { return false; }

std::optional<CanvasMetrics> page_canvas_metrics() {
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

namespace {

class BrowserPageObjects : public PageObjects {
public:
    bool game_ui_present() override { return larnivo_js_game_ui_present() != 0; }

    bool set_state(const std::string& json) override { return larnivo_js_set_state(json.c_str()) != 0; }

    std::optional<PageValue> consume_action() override {
        double number = 0.0;
        int length = 0;
        const int kind = larnivo_js_consume_action_begin(&number, &length);
        if (kind < 0 || kind > 5) return std::nullopt;
        PageValue value;
        value.kind = static_cast<PageValue::Kind>(kind);
        value.number = number;
        value.boolean = kind == 2 && number != 0.0;
        if (kind >= 2 && length >= 0) {
            std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
            larnivo_js_consume_action_take(buffer.data(), static_cast<int>(buffer.size()));
            value.text.assign(buffer.data(), static_cast<std::size_t>(length));
        }
        return value;
    }

    void focus_canvas() override { larnivo_js_focus_canvas(); }
};

}  // namespace

std::unique_ptr<PageObjects> make_browser_page_objects() { return std::make_unique<BrowserPageObjects>(); }

std::string platform_identifier() { return "emscripten"; }

void setup_media_environment() {}

void skip_unreachable_video_drivers() {}

// The page gives the canvas its size; the game draws at the largest size.
std::optional<std::pair<int, int>> desktop_size() { return std::nullopt; }

Uint32 window_flags() { return 0; }

int feedback_frames(int wanted, int fps) { return std::min(wanted, fps); }

void attach_page(ChoiceGame& game, const std::string& bundle) {
    install_web_dom_overlay(game, bundle, make_browser_page_objects());
}

void report_startup_failure(const std::string& message) { std::fprintf(stderr, "Larnivo: %s\n", message.c_str()); }

char path_separator() { return '/'; }

// The page has no installed fonts to read: the built-in face serves.
std::string system_font_family() { return "notosanscjkkr"; }

std::optional<FaceLocation> find_system_face(const std::string&) { return std::nullopt; }

}  // namespace larnivo
