// The texts every title's screens share, in the same form as a title's
// table (key, text): the menu's button to the chooser of the game to play
// and the chooser; choosing who plays; the care worker's screen with its
// name entry, removal, code and the overview of everyone's records. Words in
// braces are filled in where the text is shown. A title's own table may hold a key of
// these to say it its own way.
#pragma once

#include <array>

namespace larnivo {

struct SeriesText {
    const char* key;
    const char* text;
};

inline constexpr std::array<SeriesText, 76> SERIES_TEXTS{{
    {"press_g", "G: 다른 게임"},
    {"titles_heading", "무엇을 할까요?"},
    {"titles_hint", "할 게임을 고르세요. 돌아가려면 ESC를 누르세요."},
    {"players_heading", "누가 하시나요?"},
    {"players_hint", "자기 이름을 누르세요. 이름이 없으면 ‘손님’을 누르세요."},
    {"players_guest", "손님"},
    {"players_prev", "이전"},
    {"players_next", "다음"},
    {"players_page", "{page} / {pages}쪽"},
    {"players_greeting", "{name} 님, 어서 오세요."},
    {"players_greeting_guest", "손님, 어서 오세요."},
    {"press_p", "P: 사람 바꾸기"},
    {"players_switch", "사람 바꾸기"},
    {"players_damaged", "사람 목록의 일부를 읽지 못했습니다. 읽은 사람만 보여 드립니다."},
    {"admin_heading", "관리 화면"},
    {"admin_hint", "사람을 고른 다음 할 일을 누르세요. 닫으려면 ESC를 누르세요."},
    {"admin_none", "아직 더한 사람이 없습니다. ‘사람 더하기’를 누르세요."},
    {"admin_add", "사람 더하기"},
    {"admin_rename", "이름 바꾸기"},
    {"admin_remove", "지우기"},
    {"admin_overview", "모두의 기록"},
    {"admin_code", "암호 정하기"},
    {"admin_close", "닫기"},
    {"admin_pick_first", "먼저 사람을 고르세요."},
    {"admin_added", "{name} 님을 더했습니다."},
    {"admin_renamed", "이름을 바꿨습니다: {name}"},
    {"admin_removed", "{name} 님을 지웠습니다."},
    {"admin_save_failed", "사람 목록을 저장하지 못했습니다. 바뀐 것은 없습니다. 저장 공간이 남아 있는지 확인하고 다시 해 보세요."},
    {"admin_remove_failed", "기록을 지우지 못했습니다. 바뀐 것은 없습니다. 다시 해 보세요."},
    {"name_add_prompt", "더할 사람의 이름을 쓰세요. 12글자까지 쓸 수 있습니다."},
    {"name_rename_prompt", "{name} 님의 새 이름을 쓰세요. 12글자까지 쓸 수 있습니다."},
    {"name_input_hint", "다 쓰면 엔터를 누르세요. 그만두려면 ESC를 누르세요."},
    {"name_ok", "확인"},
    {"name_cancel", "취소"},
    {"name_empty", "이름을 한 글자 이상 쓰세요."},
    {"name_too_long", "이름은 12글자까지 쓸 수 있습니다."},
    {"name_taken", "같은 이름이 이미 있습니다. 다른 이름을 쓰세요."},
    {"name_reserved", "‘손님’은 이름으로 쓸 수 없습니다. 다른 이름을 쓰세요."},
    {"name_bad_character", "이름에 쓸 수 없는 글자가 있습니다. 글자와 숫자로 써 주세요."},
    {"remove_question", "{name} 님을 지울까요?"},
    {"remove_games", "게임 {games}판의 기록도 함께 지워집니다. 지우면 되살릴 수 없습니다."},
    {"remove_no_games", "남은 게임 기록은 없습니다."},
    {"remove_yes", "지우기"},
    {"remove_no", "취소"},
    {"code_ask", "관리 화면의 암호 숫자 4개를 누르세요."},
    {"code_wrong", "암호가 맞지 않습니다. 다시 누르세요."},
    {"code_set_prompt", "관리 화면을 열 때 물어볼 숫자 4개를 누르세요."},
    {"code_set_again", "확인을 위해 같은 숫자 4개를 한 번 더 누르세요."},
    {"code_set_mismatch", "두 번 누른 숫자가 다릅니다. 처음부터 다시 누르세요."},
    {"code_set_done", "암호를 정했습니다. 다음부터 관리 화면을 열 때 물어봅니다."},
    {"code_clear", "암호 없애기"},
    {"code_cleared", "암호를 없앴습니다."},
    {"code_save_failed", "암호를 저장하지 못했습니다. 예전 그대로입니다. 다시 해 보세요."},
    {"overview_heading", "모두의 기록"},
    {"overview_hint", "이름을 고르면 그 사람의 기록을 봅니다."},
    {"overview_name", "이름"},
    {"overview_this_week", "이번 주"},
    {"overview_last_week", "지난주"},
    {"overview_week_cell", "{games}판, {minutes}분"},
    {"overview_recent", "최근 5판 맞힌 비율"},
    {"overview_percent", "{percent}%"},
    {"overview_no_answers", "없음"},
    {"overview_last_played", "마지막으로 한 날"},
    {"overview_date", "{month}월 {day}일"},
    {"overview_date_year", "{year}년 {month}월 {day}일"},
    {"overview_never", "아직 안 함"},
    {"overview_trend", "요즘 흐름"},
    {"overview_empty", "아직 기록이 없습니다."},
    {"overview_back", "돌아가기"},
    {"overview_export", "모두 내보내기"},
    {"overview_exported", "모두의 기록을 이 파일로 저장했습니다: {path}"},
    {"overview_export_failed", "파일을 저장하지 못했습니다. 저장 공간이 남아 있는지 확인하고 다시 해 보세요."},
    {"overview_player_records", "{name} 님의 기록"},
    {"records_title_player", "{name} 님의 기록"},
    {"code_delete_digit", "지우기"},
    {"overview_chart_hint", "ESC 또는 화면 터치로 모두의 기록으로 돌아갑니다."},
}};

}  // namespace larnivo
