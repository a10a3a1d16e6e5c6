/*
 * Picks by the flow's state which of its values to copy and which texts to add; a state with no
 * branch, such as MENU, yields only its name.
 */
#include "frame_view.h"

#include "../shared/texts.h"

FrameView make_frame_view(const GameFlow& flow, const TextSource& t) {
    using namespace GAME_STATES;
    const FlowState& s = flow.view();
    FrameView v;
    v.state = s.state;
    if (s.state == PLAYING || s.state == FEEDBACK) {
        // In FEEDBACK this is still the trial just answered, since the flow moves on only when the
        // timer runs out.
        if (const Trial* trial = flow.levels().get_current_trial()) {
            const LevelInfo info = flow.levels().get_level_info();
            PlayView p;
            p.hud_left = {t.get_text("level") + " " + std::to_string(info.level),
                          t.get_text("question") + " " + std::to_string(info.question) + " / " +
                              std::to_string(info.total_questions)};
            p.hud_center = t.get_text("pick_answer");
            p.hud_right = {t.get_text("score") + " " + std::to_string(info.score)};
            p.prompt = trial->prompt;
            p.options = trial->options;
            p.layout = s.layout;
            p.focus = s.keyboard_focus_index;
            v.play = std::move(p);
        }
        // Text and colour are copied only during the countdown, so old ones left in the flow
        // cannot make two frames differ.
        v.feedback_visible = s.feedback_timer > 0;
        if (v.feedback_visible) {
            v.feedback_text = s.feedback_text;
            v.feedback_color = s.feedback_color;
        }
    } else if (s.state == LEVEL_COMPLETE) {
        v.summary_lines = s.summary_lines;
    } else if (s.state == GAME_COMPLETE) {
        // Totals of the whole game; the flow's own summary_lines still hold the last level's score
        // here.
        v.summary_lines = {fill_text(t.get_text("total_score"), {s.total_score, s.total_trials})};
    } else if (s.state == LICENSE) {
        v.guide_scroll = s.license_scroll_offset;
    }
    return v;
}
