// The synonym title's texts: title, subtitle, the guide text and the table
// of short texts the screens look up by key (the same keys as the antonym
// title's). Korean only, fixed in the program.
#pragma once

#include <array>
#include <string>

#include "../../engine/title_contract.h"

namespace larnivo::synonym {

inline constexpr const char* GAME_TITLE = "비슷한말 찾기";
inline constexpr const char* GAME_SUBTITLE = "뜻이 비슷한 말을 골라 보세요.";

// The title's card in the chooser of the game to play.
inline constexpr const char* TITLE_NAME = "비슷한말 찾기";
inline constexpr const char* TITLE_LINE = "낱말과 뜻이 비슷한 말을 고릅니다.";

// The guide page's text: 15 lines, each ending in a line break.
inline constexpr const char* LICENSE_TEXT =
    "비슷한말 찾기 안내\n"
    "\n"
    "연구 힌트\n"
    "- 낱말은 따로따로 있지 않고 서로 뜻이 얽힌 그물을 이룹니다.\n"
    "- 뜻이 비슷한 말을 찾는 일은 그 그물을 더듬어 가는 연습입니다.\n"
    "- 뒤 단계에서는 눈에 보이지 않는 뜻(걱정과 근심 같은)까지 다룹니다.\n"
    "\n"
    "조작 방법\n"
    "- 낱말이 하나 나옵니다. 그 낱말과 뜻이 가장 비슷한 말을 골라 누르세요.\n"
    "- 뒤 단계의 오답은 같은 갈래의 낱말이라 더 꼼꼼히 살펴야 합니다.\n"
    "- 시간 제한이 없습니다.\n"
    "\n"
    "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.\n"
    "특정 기관의 검사나 프로그램과는 관련이 없습니다.\n"
    "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.\n";

struct TextEntry {
    const char* key;
    const char* text;
};

inline constexpr std::array<TextEntry, 49> TRANSLATIONS{{
    {"press_space", "화면을 눌러 시작하세요"},
    {"controls", "낱말과 뜻이 비슷한 말을 골라 보세요."},
    {"press_i", "I: 게임 안내"},
    {"press_r", "R: 기록 보기"},
    {"level", "단계"},
    {"question", "문항"},
    {"score", "점수"},
    {"pick_answer", "알맞은 것을 골라 주세요."},
    {"correct", "맞았습니다."},
    {"wrong", "뜻이 가장 가까운 낱말을 찾아 보세요."},
    {"complete", "단계를 마쳤습니다."},
    {"next_level", "화면을 누르면 다음 단계로 갑니다."},
    {"all_complete", "모든 단계를 마쳤습니다."},
    {"menu", "화면을 누르면 처음 화면으로 돌아갑니다."},
    {"license_title", "게임 안내"},
    {"press_esc", "ESC 또는 화면 터치로 처음 화면으로 돌아갑니다."},
    // Score lines: {score} right answers out of {total}.
    {"level_score", "이번 단계 점수 {score} / {total}"},
    {"total_score", "전체 점수 {score} / {total}"},
    // The browser page's dialogs.
    {"dialog_level_kicker", "ROUND CLEAR"},
    {"dialog_level_title", "단계를 마쳤습니다"},
    {"dialog_level_body", "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다."},
    {"dialog_next", "다음 단계"},
    {"dialog_menu", "메인으로"},
    {"dialog_game_kicker", "COMPLETE"},
    {"dialog_game_title", "모든 단계를 마쳤습니다"},
    {"dialog_game_body", "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다."},
    {"dialog_guide_kicker", "GUIDE"},
    {"dialog_guide_title", "게임 안내"},
    {"dialog_guide_body", "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다."},
    // The records screen. Words in braces are filled in with numbers.
    {"records_title", "지난 기록"},
    {"records_legend", "막대 높이: 고른 답 가운데 맞힌 답의 비율"},
    {"records_stopped", "중단"},
    {"records_stopped_legend", "중단: 끝까지 하지 않고 멈춘 게임"},
    {"records_percent", "{percent}%"},
    {"records_month", "{month}월"},
    {"records_this_week", "이번 주"},
    {"records_last_week", "지난주"},
    {"records_week_line", "{week}: 게임 {games}번, {time}, 맞힌 비율 {percent}%"},
    {"records_week_line_no_answers", "{week}: 게임 {games}번, {time}, 고른 답 없음"},
    {"records_week_none", "{week}: 한 게임도 하지 않았습니다"},
    {"records_minutes", "{minutes}분"},
    {"records_under_a_minute", "1분 미만"},
    {"records_empty", "아직 기록이 없으니, 처음 화면에서 스페이스바를 누르거나 화면을 눌러 게임을 시작해 보세요."},
    {"records_unreadable", "기록 파일을 읽지 못했습니다. 다른 프로그램에서 열려 있다면 닫고 다시 들어와 보세요."},
    {"records_damaged", "기록 가운데 {count}줄은 손상되어 건너뛰었습니다."},
    // Reading aloud: the menu's switch in its two states, what is said when
    // it is turned on, and the note where no Korean voice is there.
    {"speech_on_label", "S: 읽어 주기 켬"},
    {"speech_off_label", "S: 읽어 주기 끔"},
    {"speech_turned_on", "읽어 주기를 켰습니다."},
    {"speech_no_voice", "이 기기에는 한국어 음성이 없어 읽어 드릴 수 없습니다."},
}};

// The one way the screens reach the texts. Holds no state that changes.
class LanguageManager : public TextSource {
public:
    // A key the table lacks yields the key itself.
    std::string get_text(const std::string& key) const override;
    std::string get_current_language() const override;
    std::string get_title() const override;
    std::string get_subtitle() const override;
    std::string get_license_text() const override;
};

}  // namespace larnivo::synonym
