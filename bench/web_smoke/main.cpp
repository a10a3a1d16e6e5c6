// A bare SDL canvas program for the browser toolchain: a 1440x900 window
// surface filled with one colour, a line of Korean text rendered by SDL2_ttf
// from the packed face, and a frame loop run by emscripten_set_main_loop.
// It proves the cached SDL2/FreeType/SDL2_ttf prefix works in a real browser
// and serves as the bare build that the game's start-up time is compared to.
//
// It reports to the console and to the page: after the first frame it writes
// the milliseconds since navigation start, and after FRAMES_TO_REPORT frames
// a status line into the element #status, which a headless browser's DOM dump
// can check:
//   "ok frames=N first_frame_ms=T text=WxH ink=K"   or   "error: ..."
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

#ifndef SMOKE_FONT_FILE
#error "SMOKE_FONT_FILE (the packed face's path in the module's file system) must be defined"
#endif

namespace {

constexpr int SCREEN_WIDTH = 1440;
constexpr int SCREEN_HEIGHT = 900;
constexpr int FONT_SIZE_PX = 72;
constexpr int FRAMES_TO_REPORT = 10;
const SDL_Color BACKGROUND{234, 242, 251, 255};  // pale blue
const SDL_Color INK{48, 50, 62, 255};            // near black
const char* const TEXT = "안녕하세요! 반대말 놀이 123";

struct Smoke {
    SDL_Window* window = nullptr;
    TTF_Font* font = nullptr;
    SDL_Surface* text = nullptr;
    int frames = 0;
    double first_frame_ms = -1;
    long ink_pixels = 0;
};

Smoke smoke;

// clang-format off
EM_JS(void, smoke_set_status, (const char* text), {
  var el = document.getElementById('status');
  if (el) el.textContent = UTF8ToString(text);
});
EM_JS(double, smoke_ms_since_navigation, (), {
  return performance.now();
});
// clang-format on

void fail(const std::string& what) {
    const std::string line = "error: " + what + ": " + SDL_GetError();
    std::printf("web_smoke: %s\n", line.c_str());
    smoke_set_status(line.c_str());
    emscripten_cancel_main_loop();
}

// Pixels of the drawn text whose colour is far from the background: the text
// did reach the window surface, not just a surface of its own.
long count_ink(SDL_Surface* screen, const SDL_Rect& area) {
    if (SDL_LockSurface(screen) != 0) return -1;
    long ink = 0;
    for (int y = area.y; y < area.y + area.h && y < screen->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
        for (int x = area.x; x < area.x + area.w && x < screen->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(row[x], screen->format, &r, &g, &b);
            if (r + g + b < (BACKGROUND.r + BACKGROUND.g + BACKGROUND.b) / 2) ++ink;
        }
    }
    SDL_UnlockSurface(screen);
    return ink;
}

void frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_Surface* screen = SDL_GetWindowSurface(smoke.window);
    if (!screen) return fail("SDL_GetWindowSurface");
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, BACKGROUND.r, BACKGROUND.g, BACKGROUND.b));
    SDL_Rect where{(screen->w - smoke.text->w) / 2, (screen->h - smoke.text->h) / 2, smoke.text->w, smoke.text->h};
    SDL_BlitSurface(smoke.text, nullptr, screen, &where);
    if (smoke.frames == 0) smoke.ink_pixels = count_ink(screen, where);
    SDL_UpdateWindowSurface(smoke.window);

    ++smoke.frames;
    if (smoke.frames == 1) {
        smoke.first_frame_ms = smoke_ms_since_navigation();
        std::printf("web_smoke: first frame %.0f ms after navigation\n", smoke.first_frame_ms);
    }
    if (smoke.frames == FRAMES_TO_REPORT) {
        char line[160];
        std::snprintf(line, sizeof line, "ok frames=%d first_frame_ms=%.0f text=%dx%d ink=%ld", smoke.frames,
                      smoke.first_frame_ms, smoke.text->w, smoke.text->h, smoke.ink_pixels);
        std::printf("web_smoke: %s\n", line);
        smoke_set_status(line);
    }
}

}  // namespace

int main() {
    std::printf("web_smoke: starting, face %s\n", SMOKE_FONT_FILE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        fail("SDL_Init");
        return 1;
    }
    if (TTF_Init() != 0) {
        fail("TTF_Init");
        return 1;
    }
    smoke.window = SDL_CreateWindow("Larnivo web smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    SCREEN_WIDTH, SCREEN_HEIGHT, 0);
    if (!smoke.window) {
        fail("SDL_CreateWindow");
        return 1;
    }
    smoke.font = TTF_OpenFont(SMOKE_FONT_FILE, FONT_SIZE_PX);
    if (!smoke.font) {
        fail(std::string("TTF_OpenFont ") + SMOKE_FONT_FILE);
        return 1;
    }
    smoke.text = TTF_RenderUTF8_Blended(smoke.font, TEXT, INK);
    if (!smoke.text) {
        fail("TTF_RenderUTF8_Blended");
        return 1;
    }
    std::printf("web_smoke: text rendered at %dx%d\n", smoke.text->w, smoke.text->h);
    // Rate 0: one frame per display refresh; the call does not return.
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
