// The part of SDL that the game uses, for the browser, written for the one
// window the game opens there: the page's canvas. Linked into the browser's
// game in place of SDL's library, which brings its Emscripten layer, its
// blitters, renderers and event machinery into the module although the game
// draws into one software surface and reads a handful of events (about 60 KB
// of the module and its script, compressed, that a slow link downloads
// before the game runs).
//
// What it keeps of SDL's Emscripten build, since the game and the page rely on
// it:
// - the window's surface is 32-bit XBGR (red in the low byte), copied whole
//   onto the canvas with putImageData at every update, alpha forced opaque;
// - keys are heard on the window (after the page's own listeners, which
//   are installed before the game starts), mouse presses and moves, the
//   wheel and touches on the canvas, a mouse release on the document;
// - a key's SDL code comes from the event's keyCode, its scan code from
//   its code (a key whose code is not known sends no event), with SDL's
//   repeat, modifier state and numeric keypad rules; text input is on until
//   the game turns it off, and key presses then arrive as text;
// - the default action is prevented as SDL prevents it: every key press
//   while text input is off, and always Backspace, Tab, the arrows, F1-F15
//   and any key with Ctrl; key releases; text key presses while text input
//   is on; presses on the canvas; the wheel; touches starting and ending;
// - a touch's place is its share of the canvas's shown size; a finger's
//   lift reports where it last moved; a finger already down that presses
//   again is lifted first; a move that changes nothing is dropped;
// - the mouse's place is scaled from the canvas's shown size to the
//   window's and kept inside it; a press of a button already down is
//   dropped. Unlike SDL, a press takes its place from its own event rather
//   than from the last move, so a press that comes with no move before it
//   (a synthesised one) lands where it was made;
// - the page's visibility shows and hides the window; the title sets the
//   document's title; the base path is "/", the preferences path
//   /libsdl/<org>/<app>/, made on first use.
// The game's other builds use SDL itself.
#include <SDL.h>
#include <emscripten.h>
#include <errno.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// clang-format off
// The canvas: sized to the window, its listeners added; the events wait in
// a queue, read one at a time by larnivo_canvas_next_event.
EM_JS(int, larnivo_canvas_open, (int width, int height), {
  var canvas = Module["canvas"];
  if (!canvas) return 0;
  var s = Module["larnivoCanvas"] = { canvas: canvas, w: width, h: height, queue: [], listeners: [],
    textInput: 1, keys: {}, mods: 0, buttons: 0, mx: 0, my: 0, ctx: null, image: null };
  canvas.width = width;
  canvas.height = height;
  var on = function (target, type, handler) {
    target.addEventListener(type, handler, false);
    s.listeners.push([target, type, handler]);
  };
  var K = 1 << 30;
  // Scan codes by the event's code.
  var named = { Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46, BracketLeft: 47,
    BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52, Backquote: 53, Comma: 54, Period: 55, Slash: 56,
    CapsLock: 57, PrintScreen: 70, ScrollLock: 71, Pause: 72, Insert: 73, Home: 74, PageUp: 75, Delete: 76,
    End: 77, PageDown: 78, ArrowRight: 79, ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82, NumLock: 83,
    NumpadDivide: 84, NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88,
    NumpadDecimal: 99, IntlBackslash: 100, ContextMenu: 101, ControlLeft: 224, ShiftLeft: 225, AltLeft: 226,
    MetaLeft: 227, ControlRight: 228, ShiftRight: 229, AltRight: 230, MetaRight: 231 };
  var scancode = function (code) {
    var m;
    if (typeof code !== "string") return 0;
    if (named[code]) return named[code];
    if ((m = /^Key([A-Z])$/.exec(code))) return 4 + m[1].charCodeAt(0) - 65;
    if ((m = /^Digit([0-9])$/.exec(code))) return m[1] === "0" ? 39 : 29 + Number(m[1]);
    if ((m = /^Numpad([0-9])$/.exec(code))) return m[1] === "0" ? 98 : 88 + Number(m[1]);
    if ((m = /^F([0-9]{1,2})$/.exec(code))) {
      var f = Number(m[1]);
      if (f >= 1 && f <= 12) return 57 + f;
      if (f >= 13 && f <= 24) return 91 + f;
    }
    return 0;
  };
  // The key's own code when its scan code gives none: a character for a
  // character key, else the scan code marked as SDL marks it.
  var fromScancode = function (sc) {
    if (sc >= 4 && sc <= 29) return 97 + sc - 4;
    if (sc >= 30 && sc <= 38) return 49 + sc - 30;
    var chars = { 39: 48, 40: 13, 41: 27, 42: 8, 43: 9, 44: 32, 45: 45, 46: 61, 47: 91, 48: 93, 49: 92, 51: 59,
      52: 39, 53: 96, 54: 44, 55: 46, 56: 47, 76: 127 };
    return chars[sc] || (sc | K);
  };
  // SDL's code by keyCode; 0 where it has none.
  var keycodes = { 3: 155 | K, 6: 117 | K, 8: 8, 9: 9, 12: 93 | K, 13: 13, 16: 225 | K, 17: 224 | K, 18: 226 | K,
    19: 72 | K, 20: 57 | K, 27: 27, 32: 32, 33: 75 | K, 34: 78 | K, 35: 77 | K, 36: 74 | K, 37: 80 | K,
    38: 82 | K, 39: 79 | K, 40: 81 | K, 45: 73 | K, 46: 127, 59: 59, 60: 92, 61: 61, 63: 45, 91: 227 | K,
    93: 101 | K, 106: 85 | K, 107: 87 | K, 109: 86 | K, 110: 99 | K, 111: 84 | K, 144: 83 | K, 145: 71 | K,
    160: 96, 163: 204 | K, 170: 85 | K, 171: 93, 173: 45, 174: 129 | K, 175: 128 | K, 176: 258 | K,
    177: 259 | K, 179: 261 | K, 181: 262 | K, 182: 129 | K, 183: 128 | K, 186: 59, 187: 61, 188: 44, 189: 45,
    190: 46, 191: 47, 192: 96, 219: 91, 220: 92, 221: 93, 222: 39 };
  var keycode = function (e) {
    var k = e.keyCode, c = 0;
    if (k >= 48 && k <= 57) c = k;
    else if (k >= 65 && k <= 90) c = k + 32;
    else if (k >= 96 && k <= 105) c = (k === 96 ? 98 : 88 + k - 96) | K;
    else if (k >= 112 && k <= 123) c = (58 + k - 112) | K;
    else if (k >= 124 && k <= 135) c = (104 + k - 124) | K;
    else c = keycodes[k] || 0;
    if (!c) return 0;
    if (e.location === 2) {
      var right = { 224: 228, 225: 229, 226: 230, 227: 231 };
      if ((c & K) && right[c & ~K]) c = right[c & ~K] | K;
    } else if (e.location === 3) {
      // The numeric keypad: its digits and, with Num Lock off, its moves.
      var pad = { 48: 98, 49: 89, 50: 90, 51: 91, 52: 92, 53: 93, 54: 94, 55: 95, 56: 96, 57: 97, 13: 88, 127: 99 };
      var padMoves = { 73: 98, 77: 89, 81: 90, 78: 91, 80: 92, 79: 94, 74: 95, 82: 96, 75: 97 };
      if (pad[c]) c = pad[c] | K;
      else if ((c & K) && padMoves[c & ~K]) c = padMoves[c & ~K] | K;
    }
    return c;
  };
  var modOf = { 224: 0x40, 228: 0x80, 225: 0x1, 229: 0x2, 226: 0x100, 230: 0x200, 227: 0x400, 231: 0x800, 257: 0x4000 };
  var sendKey = function (down, sc, code) {
    if (!sc) return;
    var repeat = 0;
    if (down) {
      if (s.keys[sc]) repeat = 1;
    } else if (!s.keys[sc]) {
      return;
    }
    if (down) s.keys[sc] = 1; else delete s.keys[sc];
    if (!code) code = fromScancode(sc);
    var bit = (code & K) ? (modOf[code & ~K] || 0) : 0;
    if (down) {
      if (code === (83 | K)) s.mods ^= 0x1000;
      else if (code === (57 | K)) s.mods ^= 0x2000;
      else if (code === (71 | K)) s.mods ^= 0x8000;
      else s.mods |= bit;
    } else {
      s.mods &= ~bit;
    }
    s.queue.push([1, down ? 1 : 0, sc, code, s.mods, repeat]);
  };
  on(window, "keydown", function (e) {
    var sc = scancode(e.code);
    sendKey(true, sc, keycode(e));
    var nav = sc === 42 || sc === 43 || (sc >= 79 && sc <= 82) || (sc >= 58 && sc <= 69) || (sc >= 104 && sc <= 106) || e.ctrlKey;
    if (!s.textInput || nav) e.preventDefault();
  });
  on(window, "keyup", function (e) {
    sendKey(false, scancode(e.code), keycode(e));
    e.preventDefault();
  });
  on(window, "keypress", function (e) {
    var ch = e.charCode;
    if (s.textInput && ch >= 32 && ch !== 127 && ch <= 0x10FFFF) s.queue.push([2, 0, 0, 0, 0, 0, String.fromCodePoint(ch)]);
    if (s.textInput) e.preventDefault();
  });
  // A lost focus takes every key held down with it: their releases would
  // never come.
  on(window, "blur", function () {
    for (var sc in s.keys) sendKey(false, Number(sc), 0);
  });
  // The mouse's place on the window, from where it is on the shown canvas.
  var place = function (e) {
    var r = canvas.getBoundingClientRect();
    var tx = (e.clientX - r.left) | 0, ty = (e.clientY - r.top) | 0;
    var x = Math.trunc(tx * (s.w / r.width)), y = Math.trunc(ty * (s.h / r.height));
    s.mx = Math.min(Math.max(isFinite(x) ? x : 0, 0), s.w - 1);
    s.my = Math.min(Math.max(isFinite(y) ? y : 0, 0), s.h - 1);
    return tx >= 0 && tx < r.width && ty >= 0 && ty < r.height;
  };
  var button = function (e) { return e.button >= 0 && e.button <= 2 ? [1, 2, 3][e.button] : 0; };
  on(canvas, "mousemove", function (e) { place(e); });
  on(canvas, "mousedown", function (e) {
    var b = button(e);
    if (!b) return;
    var inside = place(e);
    var bit = 1 << (b - 1);
    if (!(s.buttons & bit)) {
      s.buttons |= bit;
      s.queue.push([3, 1, b, s.mx, s.my]);
    }
    if (inside) e.preventDefault();
  });
  on(document, "mouseup", function (e) {
    var b = button(e);
    if (!b) return;
    var bit = 1 << (b - 1);
    if (s.buttons & bit) {
      s.buttons &= ~bit;
      s.queue.push([3, 0, b, s.mx, s.my]);
    }
    var r = canvas.getBoundingClientRect();
    var tx = e.clientX - r.left, ty = e.clientY - r.top;
    if (tx >= 0 && tx < r.width && ty >= 0 && ty < r.height) e.preventDefault();
  });
  on(canvas, "wheel", function (e) {
    s.queue.push([4, e.deltaX, e.deltaY, e.deltaMode]);
    e.preventDefault();
  });
  var touch = function (phase) {
    return function (e) {
      var r = canvas.getBoundingClientRect(), any = false;
      for (var i = 0; i < e.changedTouches.length; i++) {
        var t = e.changedTouches[i];
        var tx = (t.clientX - r.left) | 0, ty = (t.clientY - r.top) | 0;
        s.queue.push([5, phase, t.identifier, tx / r.width, ty / r.height]);
        any = true;
      }
      if (any && phase !== 1) e.preventDefault();
    };
  };
  on(canvas, "touchstart", touch(0));
  on(canvas, "touchmove", touch(1));
  on(canvas, "touchend", touch(2));
  on(canvas, "touchcancel", touch(2));
  on(document, "visibilitychange", function () { s.queue.push([6, document.hidden ? 1 : 0]); });
  // The window is shown as it opens.
  s.queue.push([6, 0]);
  return 1;
});

EM_JS(void, larnivo_canvas_close, (), {
  var s = Module["larnivoCanvas"];
  if (!s) return;
  s.listeners.forEach(function (l) { l[0].removeEventListener(l[1], l[2], false); });
  Module["larnivoCanvas"] = null;
});

EM_JS(void, larnivo_canvas_text_input, (int on), {
  var s = Module["larnivoCanvas"];
  if (s) s.textInput = on;
});

// The next event into `out` (its numbers) and `text` (a text's UTF-8);
// gives its kind, 0 when none waits.
EM_JS(int, larnivo_canvas_next_event, (double* out, char* text, int text_size), {
  var s = Module["larnivoCanvas"];
  if (!s || !s.queue.length) return 0;
  var e = s.queue.shift();
  for (var i = 1; i < 6; i++) HEAPF64[(out >> 3) + i - 1] = Number(e[i]) || 0;
  if (e.length > 6) stringToUTF8(e[6], text, text_size);
  return e[0];
});

EM_JS(int, larnivo_canvas_has_event, (), {
  var s = Module["larnivoCanvas"];
  return s && s.queue.length ? 1 : 0;
});

// The surface's pixels onto the canvas: red in the low byte, as the
// canvas's RGBA bytes are, with alpha made opaque.
EM_JS(void, larnivo_canvas_present, (const void* pixels, int width, int height), {
  var s = Module["larnivoCanvas"];
  if (!s) return;
  if (!s.ctx) s.ctx = s.canvas.getContext("2d");
  if (!s.image || s.image.width !== width || s.image.height !== height) {
    s.image = s.ctx.createImageData(width, height);
    s.data32 = new Int32Array(s.image.data.buffer);
  }
  var start = pixels >> 2;
  s.data32.set(HEAP32.subarray(start, start + width * height));
  var data8 = s.image.data;
  for (var i = 3; i < data8.length; i += 4) data8[i] = 255;
  s.ctx.putImageData(s.image, 0, 0);
});

EM_JS(void, larnivo_canvas_title, (const char* title), {
  document.title = UTF8ToString(title);
});
// clang-format on

namespace {

struct Finger {
    SDL_FingerID id;
    float x, y;
};

struct State {
    Uint32 subsystems = 0;
    double start_ms = -1;
    char error[256] = "";
    bool text_input = true;
    SDL_Window* window = nullptr;
    float wheel_x = 0, wheel_y = 0;
    Finger fingers[16];
    int finger_count = 0;
};

State state;

int set_error(const char* text) {
    std::snprintf(state.error, sizeof state.error, "%s", text);
    return -1;
}

// The 32-bit formats with one byte per channel, by SDL's format names.
struct FormatInfo {
    Uint32 format;
    Uint32 r, g, b, a;
};

const FormatInfo kFormats[] = {
    {SDL_PIXELFORMAT_ARGB8888, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {SDL_PIXELFORMAT_ABGR8888, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {SDL_PIXELFORMAT_RGBA8888, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
    {SDL_PIXELFORMAT_BGRA8888, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
    {SDL_PIXELFORMAT_RGB888, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {SDL_PIXELFORMAT_BGR888, 0x000000FF, 0x0000FF00, 0x00FF0000, 0},
};

void channel(Uint32 mask, Uint8& shift, Uint8& loss) {
    shift = 0;
    loss = 8;
    if (!mask) return;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    loss = 0;
}

// One shared description per format, as SDL shares them.
SDL_PixelFormat* format_of(Uint32 format) {
    static SDL_PixelFormat made[sizeof kFormats / sizeof kFormats[0]];
    for (size_t i = 0; i < sizeof kFormats / sizeof kFormats[0]; ++i) {
        if (kFormats[i].format != format) continue;
        SDL_PixelFormat& f = made[i];
        if (!f.format) {
            f.format = format;
            f.BitsPerPixel = 32;
            f.BytesPerPixel = 4;
            f.Rmask = kFormats[i].r;
            f.Gmask = kFormats[i].g;
            f.Bmask = kFormats[i].b;
            f.Amask = kFormats[i].a;
            channel(f.Rmask, f.Rshift, f.Rloss);
            channel(f.Gmask, f.Gshift, f.Gloss);
            channel(f.Bmask, f.Bshift, f.Bloss);
            channel(f.Amask, f.Ashift, f.Aloss);
            f.refcount = 1;
        }
        return &f;
    }
    return nullptr;
}

bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) {
        out.w = out.h = 0;
        return false;
    }
    const int x0 = a.x > b.x ? a.x : b.x;
    const int y0 = a.y > b.y ? a.y : b.y;
    const long long ax1 = static_cast<long long>(a.x) + a.w, bx1 = static_cast<long long>(b.x) + b.w;
    const long long ay1 = static_cast<long long>(a.y) + a.h, by1 = static_cast<long long>(b.y) + b.h;
    const long long x1 = ax1 < bx1 ? ax1 : bx1;
    const long long y1 = ay1 < by1 ? ay1 : by1;
    out.x = x0;
    out.y = y0;
    out.w = x1 > x0 ? static_cast<int>(x1 - x0) : 0;
    out.h = y1 > y0 ? static_cast<int>(y1 - y0) : 0;
    return out.w > 0 && out.h > 0;
}

}  // namespace

struct SDL_Window {
    int w, h;
    Uint32 flags;
    SDL_Surface* surface;
};

extern "C" {

const char* SDL_GetError(void) { return state.error; }

int SDL_SetError(SDL_PRINTF_FORMAT_STRING const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(state.error, sizeof state.error, fmt, args);
    va_end(args);
    return -1;
}

SDL_bool SDL_SetHint(const char*, const char*) { return SDL_TRUE; }

void SDL_free(void* p) { std::free(p); }

void* SDL_memcpy(SDL_OUT_BYTECAP(len) void* dst, SDL_IN_BYTECAP(len) const void* src, size_t len) {
    return std::memcpy(dst, src, len);
}

int SDL_InitSubSystem(Uint32 flags) {
    if (state.start_ms < 0) state.start_ms = emscripten_get_now();
    if (flags & SDL_INIT_VIDEO) flags |= SDL_INIT_EVENTS;
    // Text input is on from the video's start, as SDL turns it on where no
    // on-screen keyboard is used.
    if ((flags & SDL_INIT_VIDEO) && !(state.subsystems & SDL_INIT_VIDEO)) state.text_input = true;
    state.subsystems |= flags;
    return 0;
}

Uint32 SDL_WasInit(Uint32 flags) { return flags ? state.subsystems & flags : state.subsystems; }

void SDL_Quit(void) {
    if (state.window) SDL_DestroyWindow(state.window);
    state.subsystems = 0;
    state.finger_count = 0;
    state.wheel_x = state.wheel_y = 0;
}

const char* SDL_GetCurrentVideoDriver(void) {
    if (!(state.subsystems & SDL_INIT_VIDEO)) {
        set_error("Video subsystem has not been initialized");
        return nullptr;
    }
    return "emscripten";
}

Uint64 SDL_GetTicks64(void) {
    if (state.start_ms < 0) state.start_ms = emscripten_get_now();
    return static_cast<Uint64>(emscripten_get_now() - state.start_ms);
}

Uint32 SDL_GetTicks(void) { return static_cast<Uint32>(SDL_GetTicks64()); }

// Nanoseconds of the page's clock.
Uint64 SDL_GetPerformanceCounter(void) { return static_cast<Uint64>(emscripten_get_now() * 1e6); }

Uint64 SDL_GetPerformanceFrequency(void) { return 1000000000ull; }

// The browser cannot sleep without giving up the frame; waits as the C
// library's sleep does here.
void SDL_Delay(Uint32 ms) {
    const double until = emscripten_get_now() + ms;
    while (emscripten_get_now() < until) {
    }
}

char* SDL_GetBasePath(void) { return strdup("/"); }

char* SDL_GetPrefPath(const char* org, const char* app) {
    if (!app) {
        set_error("Parameter 'app' is invalid");
        return nullptr;
    }
    if (!org) org = "";
    const size_t len = std::strlen("/libsdl/") + std::strlen(org) + std::strlen(app) + 3;
    char* path = static_cast<char*>(std::malloc(len));
    if (!path) {
        set_error("Out of memory");
        return nullptr;
    }
    if (*org)
        std::snprintf(path, len, "/libsdl/%s/%s/", org, app);
    else
        std::snprintf(path, len, "/libsdl/%s/", app);
    for (char* p = path + 1; *p; ++p) {
        if (*p != '/') continue;
        *p = '\0';
        const bool made = mkdir(path, 0700) == 0 || errno == EEXIST;
        *p = '/';
        if (!made) {
            SDL_SetError("Couldn't create directory '%s': '%s'", path, std::strerror(errno));
            std::free(path);
            return nullptr;
        }
    }
    return path;
}

// --- surfaces ----------------------------------------------------------------

SDL_Surface* SDL_CreateRGBSurfaceWithFormat(Uint32, int width, int height, int, Uint32 format) {
    SDL_PixelFormat* f = format_of(format);
    if (!f) {
        set_error("Unknown pixel format");
        return nullptr;
    }
    if (width < 0 || height < 0 || width > 16384 || height > 16384) {
        set_error(width < 0 || height < 0 ? "Parameter 'width' is invalid" : "Surface size too large");
        return nullptr;
    }
    SDL_Surface* s = static_cast<SDL_Surface*>(std::calloc(1, sizeof(SDL_Surface)));
    if (!s) {
        set_error("Out of memory");
        return nullptr;
    }
    s->format = f;
    s->w = width;
    s->h = height;
    s->pitch = width * 4;
    s->clip_rect = SDL_Rect{0, 0, width, height};
    s->refcount = 1;
    if (width && height) {
        s->pixels = std::calloc(static_cast<size_t>(width) * height, 4);
        if (!s->pixels) {
            std::free(s);
            set_error("Out of memory");
            return nullptr;
        }
    }
    return s;
}

void SDL_FreeSurface(SDL_Surface* s) {
    if (!s || (s->flags & SDL_DONTFREE)) return;
    if (--s->refcount > 0) return;
    if (!(s->flags & SDL_PREALLOC)) std::free(s->pixels);
    std::free(s);
}

int SDL_LockSurface(SDL_Surface* s) {
    if (!s) return set_error("Parameter 'surface' is invalid");
    ++s->locked;
    return 0;
}

void SDL_UnlockSurface(SDL_Surface* s) {
    if (s && s->locked > 0) --s->locked;
}

SDL_bool SDL_SetClipRect(SDL_Surface* s, const SDL_Rect* rect) {
    if (!s) return SDL_FALSE;
    const SDL_Rect full{0, 0, s->w, s->h};
    if (!rect) {
        s->clip_rect = full;
        return SDL_TRUE;
    }
    return intersect(*rect, full, s->clip_rect) ? SDL_TRUE : SDL_FALSE;
}

int SDL_FillRect(SDL_Surface* dst, const SDL_Rect* rect, Uint32 color) {
    if (!dst) return set_error("Parameter 'dst' is invalid");
    SDL_Rect area = dst->clip_rect;
    if (rect && !intersect(*rect, dst->clip_rect, area)) return 0;
    if (area.w <= 0 || area.h <= 0) return 0;
    if (!dst->pixels) return set_error("SDL_FillRect(): You must lock the surface");
    for (int y = area.y; y < area.y + area.h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch) + area.x;
        for (int x = 0; x < area.w; ++x) row[x] = color;
    }
    return 0;
}

Uint32 SDL_MapRGB(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b) {
    return (static_cast<Uint32>(r >> f->Rloss) << f->Rshift) | (static_cast<Uint32>(g >> f->Gloss) << f->Gshift) |
           (static_cast<Uint32>(b >> f->Bloss) << f->Bshift) | f->Amask;
}

Uint32 SDL_MapRGBA(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return (static_cast<Uint32>(r >> f->Rloss) << f->Rshift) | (static_cast<Uint32>(g >> f->Gloss) << f->Gshift) |
           (static_cast<Uint32>(b >> f->Bloss) << f->Bshift) |
           ((static_cast<Uint32>(a >> f->Aloss) << f->Ashift) & f->Amask);
}

void SDL_GetRGBA(Uint32 pixel, const SDL_PixelFormat* f, Uint8* r, Uint8* g, Uint8* b, Uint8* a) {
    *r = static_cast<Uint8>((pixel & f->Rmask) >> f->Rshift);
    *g = static_cast<Uint8>((pixel & f->Gmask) >> f->Gshift);
    *b = static_cast<Uint8>((pixel & f->Bmask) >> f->Bshift);
    *a = f->Amask ? static_cast<Uint8>((pixel & f->Amask) >> f->Ashift) : SDL_ALPHA_OPAQUE;
}

// --- the window ----------------------------------------------------------------

SDL_Window* SDL_CreateWindow(const char* title, int, int, int w, int h, Uint32 flags) {
    if (!(state.subsystems & SDL_INIT_VIDEO)) {
        set_error("Video subsystem has not been initialized");
        return nullptr;
    }
    if (state.window) {
        set_error("The page has one canvas, already the window");
        return nullptr;
    }
    if (w < 1 || h < 1 || w > 16384 || h > 16384) {
        set_error("Window is too large.");
        return nullptr;
    }
    if (flags & (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_OPENGL)) {
        set_error("Only a plain window of a fixed size is drawn on the page");
        return nullptr;
    }
    if (!larnivo_canvas_open(w, h)) {
        set_error("The page has no canvas");
        return nullptr;
    }
    SDL_Window* window = static_cast<SDL_Window*>(std::calloc(1, sizeof(SDL_Window)));
    if (!window) {
        larnivo_canvas_close();
        set_error("Out of memory");
        return nullptr;
    }
    window->w = w;
    window->h = h;
    window->flags = SDL_WINDOW_INPUT_FOCUS | SDL_WINDOW_MOUSE_FOCUS;
    state.window = window;
    larnivo_canvas_text_input(state.text_input ? 1 : 0);
    if (title) larnivo_canvas_title(title);
    return window;
}

void SDL_SetWindowTitle(SDL_Window* window, const char* title) {
    if (window && title) larnivo_canvas_title(title);
}

Uint32 SDL_GetWindowFlags(SDL_Window* window) { return window ? window->flags : 0; }

SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
    if (!window) {
        set_error("Invalid window");
        return nullptr;
    }
    if (!window->surface) {
        window->surface = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_BGR888);
        if (window->surface) window->surface->flags |= SDL_DONTFREE;
    }
    return window->surface;
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    if (!window) return set_error("Invalid window");
    if (!window->surface)
        return set_error("Window surface is invalid, please call SDL_GetWindowSurface() to get a new surface");
    larnivo_canvas_present(window->surface->pixels, window->surface->w, window->surface->h);
    return 0;
}

// The canvas takes the whole surface at every update, as SDL's own
// Emscripten layer does.
int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    if (!rects || count < 0) return set_error("Parameter 'rects' is invalid");
    return SDL_UpdateWindowSurface(window);
}

void SDL_DestroyWindow(SDL_Window* window) {
    if (!window) return;
    if (window->surface) {
        window->surface->flags &= ~SDL_DONTFREE;
        SDL_FreeSurface(window->surface);
    }
    if (window == state.window) {
        larnivo_canvas_close();
        state.window = nullptr;
    }
    std::free(window);
}

int SDL_GetDesktopDisplayMode(int, SDL_DisplayMode* mode) {
    if (!(state.subsystems & SDL_INIT_VIDEO)) return set_error("Video subsystem has not been initialized");
    if (!mode) return set_error("Parameter 'mode' is invalid");
    *mode = SDL_DisplayMode{SDL_PIXELFORMAT_RGB888, state.window ? state.window->w : 0,
                            state.window ? state.window->h : 0, 0, nullptr};
    return 0;
}

// --- text input ------------------------------------------------------------------

void SDL_StartTextInput(void) {
    state.text_input = true;
    larnivo_canvas_text_input(1);
}

void SDL_StopTextInput(void) {
    state.text_input = false;
    larnivo_canvas_text_input(0);
}

SDL_bool SDL_IsTextInputActive(void) { return state.text_input ? SDL_TRUE : SDL_FALSE; }

void SDL_SetTextInputRect(const SDL_Rect*) {}

// --- events --------------------------------------------------------------------------

namespace {

Finger* find_finger(SDL_FingerID id) {
    for (int i = 0; i < state.finger_count; ++i) {
        if (state.fingers[i].id == id) return &state.fingers[i];
    }
    return nullptr;
}

void drop_finger(SDL_FingerID id) {
    for (int i = 0; i < state.finger_count; ++i) {
        if (state.fingers[i].id != id) continue;
        state.fingers[i] = state.fingers[--state.finger_count];
        return;
    }
}

void finger_event(SDL_Event& e, Uint32 type, SDL_FingerID id, float x, float y, float dx, float dy) {
    e.tfinger.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    e.tfinger.pressure = 1.0f;
    e.tfinger.windowID = 1;
}

// A wheel's turn, in SDL's steps: whole steps are reported and the parts of
// a step kept for the next turn in the same direction.
int whole_steps(float& kept, float turn) {
    if ((turn > 0 && kept < 0) || (turn < 0 && kept > 0)) kept = 0;
    kept += turn;
    const int whole = kept > 0 ? static_cast<int>(std::floor(kept)) : kept < 0 ? static_cast<int>(std::ceil(kept)) : 0;
    kept -= whole;
    return whole;
}

// The queued page event `kind` with numbers `n` as SDL's event; false for
// one that makes none.
bool make_event(int kind, const double* n, const char* text, SDL_Event& e, bool& pending_lift) {
    e.common.timestamp = SDL_GetTicks();
    switch (kind) {
        case 1:
            e.key.type = n[0] ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = n[0] ? SDL_PRESSED : SDL_RELEASED;
            e.key.repeat = static_cast<Uint8>(n[4]);
            e.key.keysym.scancode = static_cast<SDL_Scancode>(n[1]);
            e.key.keysym.sym = static_cast<SDL_Keycode>(static_cast<Sint32>(n[2]));
            e.key.keysym.mod = static_cast<Uint16>(n[3]);
            e.key.windowID = 1;
            return true;
        case 2:
            e.text.type = SDL_TEXTINPUT;
            e.text.windowID = 1;
            std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
            return state.text_input;
        case 3:
            e.button.type = n[0] ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.state = n[0] ? SDL_PRESSED : SDL_RELEASED;
            e.button.button = static_cast<Uint8>(n[1]);
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(n[2]);
            e.button.y = static_cast<Sint32>(n[3]);
            e.button.which = 0;
            e.button.windowID = 1;
            return true;
        case 4: {
            float x = static_cast<float>(n[0]);
            float y = static_cast<float>(n[1]);
            // A pixel turn of 100 pixels, 3 lines or 1/80 page is one step.
            if (n[2] == 0)
                y /= 100;
            else if (n[2] == 1)
                y /= 3;
            else if (n[2] == 2)
                y *= 80;
            y = -y;
            if (x == 0.0f && y == 0.0f) return false;
            e.wheel.type = SDL_MOUSEWHEEL;
            e.wheel.windowID = 1;
            e.wheel.x = whole_steps(state.wheel_x, x);
            e.wheel.y = whole_steps(state.wheel_y, y);
            e.wheel.preciseX = x;
            e.wheel.preciseY = y;
            e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            return true;
        }
        case 5: {
            const SDL_FingerID id = static_cast<SDL_FingerID>(n[1]);
            const float x = static_cast<float>(n[2]);
            const float y = static_cast<float>(n[3]);
            Finger* finger = find_finger(id);
            if (n[0] == 0 || (n[0] == 1 && !finger)) {
                // A finger already down that presses again lost its lift:
                // it is lifted first, and the press comes next time.
                if (finger) {
                    finger_event(e, SDL_FINGERUP, id, finger->x, finger->y, 0, 0);
                    drop_finger(id);
                    pending_lift = true;
                    return true;
                }
                if (state.finger_count == static_cast<int>(sizeof state.fingers / sizeof state.fingers[0]))
                    return false;
                state.fingers[state.finger_count++] = Finger{id, x, y};
                finger_event(e, SDL_FINGERDOWN, id, x, y, 0, 0);
                return true;
            }
            if (!finger) return false;
            if (n[0] == 2) {
                finger_event(e, SDL_FINGERUP, id, finger->x, finger->y, 0, 0);
                drop_finger(id);
                return true;
            }
            const float dx = x - finger->x, dy = y - finger->y;
            if (dx == 0.0f && dy == 0.0f) return false;
            finger->x = x;
            finger->y = y;
            finger_event(e, SDL_FINGERMOTION, id, x, y, dx, dy);
            return true;
        }
        case 6: {
            if (!state.window) return false;
            const bool hidden = n[0] != 0;
            const bool shown = state.window->flags & SDL_WINDOW_SHOWN;
            if (hidden == !shown) return false;
            state.window->flags = (state.window->flags & ~(SDL_WINDOW_SHOWN | SDL_WINDOW_HIDDEN)) |
                                  (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
            e.window.type = SDL_WINDOWEVENT;
            e.window.event = hidden ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
            e.window.windowID = 1;
            return true;
        }
        default:
            return false;
    }
}

// A press that must wait behind the lift it caused (make_event).
struct Waiting {
    bool full = false;
    int kind = 0;
    double numbers[5] = {};
    char text[32] = "";
} waiting;

}  // namespace

int SDL_PollEvent(SDL_Event* event) {
    if (!event) return waiting.full || larnivo_canvas_has_event();
    for (;;) {
        int kind;
        double n[5] = {};
        char text[32] = "";
        if (waiting.full) {
            kind = waiting.kind;
            std::memcpy(n, waiting.numbers, sizeof n);
            std::memcpy(text, waiting.text, sizeof text);
            waiting.full = false;
        } else {
            kind = larnivo_canvas_next_event(n, text, sizeof text);
            if (!kind) return 0;
        }
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        bool lift = false;
        if (!make_event(kind, n, text, e, lift)) continue;
        if (lift) {
            waiting.full = true;
            waiting.kind = kind;
            std::memcpy(waiting.numbers, n, sizeof n);
            std::memcpy(waiting.text, text, sizeof text);
        }
        *event = e;
        return 1;
    }
}

}  // extern "C"
