// Screen renderer: the fixed screens (menu, status bar, feedback message,
// level-complete and game-complete screens, guide page).
//
// ScreenRenderer is the set of six drawing operations the frame composition
// calls. UIRenderer draws them onto the screen surface; the browser build
// puts a recording renderer in its place, which tells the page what to show
// instead of drawing it.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "../shared/font.h"
#include "title_contract.h"

class ScreenRenderer {
public:
    virtual ~ScreenRenderer() = default;
    virtual void draw_menu() = 0;
    virtual void draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                              const std::vector<std::string>& right_lines) = 0;
    virtual void draw_feedback(const std::string& text, Color color) = 0;
    virtual void draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level) = 0;
    virtual void draw_game_complete(const std::vector<std::string>& summary_lines) = 0;
    virtual void draw_license(int scroll_offset = 0) = 0;
};

class UIRenderer : public ScreenRenderer {
public:
    // Keeps both (not owned) and opens the large, medium and small fonts.
    UIRenderer(SDL_Surface* screen, const TextSource& lang, const TitleConstants& constants);

    void set_screen(SDL_Surface* screen) { this->screen = screen; }

    void draw_menu() override;
    void draw_top_bar(const std::vector<std::string>& left_lines, const std::string& center_line,
                      const std::vector<std::string>& right_lines) override;
    void draw_feedback(const std::string& text, Color color) override;
    void draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level) override;
    void draw_game_complete(const std::vector<std::string>& summary_lines) override;
    void draw_license(int scroll_offset = 0) override;

    // Distance between the tops of consecutive guide lines.
    int guide_line_step() const;

    SDL_Surface* screen;
    const TextSource& lang;
    TitleConstants constants;
    std::unique_ptr<Font> font_large;
    std::unique_ptr<Font> font_medium;
    std::unique_ptr<Font> font_small;

private:
    void _draw_completion(int alpha, const std::string& title_key, int title_dy,
                          const std::vector<std::string>& summary_lines, int lines_dy, const std::string& hint_key,
                          int hint_dy);
};
