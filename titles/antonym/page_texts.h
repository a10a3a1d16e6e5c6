// The browser page's own texts: the menu, the guide's long text, loading,
// storage and the start-up screens, in the same form as the game's table
// (TRANSLATIONS in language.h). The packaging writes them with the game's
// texts into the page's facts (TEXTS) and fills the page's static elements
// from them; the page's scripts look them up by key. Every key starts with
// "page_". Words in braces are filled in with numbers.
#pragma once

#include <array>

#include "language.h"

namespace larnivo {

inline constexpr std::array<TextEntry, 76> PAGE_TEXTS{{
    // The document: its title (also the installed app's name) and its
    // description for search results.
    {"page_title", "Larnivo · 반대말 고르기"},
    {"page_description",
     "큰 판에 나온 낱말의 반대말을 네 단추 가운데서 골라 누르는 낱말 게임입니다. "
     "설치 없이 브라우저에서 하고, 기록은 이 브라우저에 남습니다."},
    // The installed app's name under its icon, and its description.
    {"page_app_short_name", "반대말 고르기"},
    {"page_app_description", "낱말의 반대말을 고르는 두뇌 훈련 게임"},
    {"page_canvas_label", "게임 화면. 방향키로 답을 고르고 스페이스바나 엔터 키로 누르세요."},
    // The start menu.
    {"page_menu_title", GAME_TITLE},
    {"page_menu_subtitle", GAME_SUBTITLE},
    {"page_start", "시작하기"},
    {"page_guide", "게임 안내"},
    {"page_records", "기록 보기"},
    {"page_download", "기록 내려받기"},
    {"page_preparing", "게임을 준비하는 중입니다…"},
    {"page_preparing_percent", "게임을 준비하는 중입니다… {percent}%"},
    {"page_update_ready", "새 버전이 준비되었습니다."},
    {"page_update_open", "새 버전으로 열기"},
    {"page_menu_hint", "키보드: 스페이스바로 시작, I 키로 게임 안내"},
    {"page_font_license", "글꼴 사용 허가(OFL)"},
    // The guide dialog's text under the game's title.
    {"page_guide_1", "큰 판에 낱말 하나가 나옵니다. 그 반대말을 아래 네 단추 가운데서 골라 누르세요."},
    {"page_guide_2",
     "마우스로 누르거나 화면을 손가락으로 눌러도 되고, 방향키로 고른 뒤 스페이스바나 엔터 키를 눌러도 됩니다."},
    {"page_guide_3", "답을 고르면 맞았는지 알려 주고, 잠시 뒤 다음 문제가 나옵니다. 시간 제한은 없습니다."},
    {"page_guide_4", "한 단계는 여섯 문항이고, 모두 20단계입니다. 뒤 단계일수록 뜻이 가까운 낱말이 섞여 나옵니다."},
    {"page_guide_5", "게임 도중 Esc 키를 누르면 처음 화면으로 돌아갑니다."},
    {"page_guide_6", "게임 기록은 이 브라우저에 남고, 처음 화면의 '기록 내려받기'로 CSV 파일을 받을 수 있습니다."},
    {"page_guide_note", "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다."},
    // Loading the game.
    {"page_loading", "게임을 불러오는 중입니다…"},
    {"page_share_start", "0%"},
    {"page_share", "{percent}%"},
    {"page_retry", "다시 시도"},
    {"page_load_failed", "게임을 내려받지 못했습니다."},
    {"page_load_failed_hint", "인터넷 연결이 끊겼을 수 있습니다. 연결을 확인한 뒤 ‘다시 시도’를 눌러 주세요."},
    {"page_load_stalled", "게임을 내려받다가 멈췄습니다."},
    {"page_load_stalled_hint", "인터넷 연결이 끊겼거나 너무 느립니다. 연결을 확인한 뒤 ‘다시 시도’를 눌러 주세요."},
    {"page_run_failed", "게임을 실행하지 못했습니다."},
    {"page_run_failed_hint", "‘다시 시도’를 누르면 페이지를 새로 엽니다. 저장된 기록은 그대로 남습니다."},
    // A window too narrow for answers big enough to press.
    {"page_rotate_title", "화면을 가로로 돌려 주세요"},
    {"page_rotate_body",
     "화면이 좁아서 답 단추가 너무 작습니다. 휴대전화나 태블릿은 옆으로 눕혀 주세요. "
     "컴퓨터에서는 창을 더 넓혀 주세요."},
    // The stored records, under the menu's buttons.
    {"page_records_count", "저장된 기록: {count}건"},
    {"page_records_none", "아직 저장된 기록이 없습니다."},
    {"page_records_unreadable", "이 브라우저에 저장된 기록을 읽지 못했습니다."},
    {"page_records_repaired",
     "저장된 기록 가운데 읽을 수 없는 부분이 있었습니다. 읽을 수 있는 기록 {count}건은 살렸고, "
     "읽을 수 없는 부분은 이 브라우저에 따로 보관해 두었습니다."},
    {"page_download_none", "아직 저장된 기록이 없습니다. 게임을 마치면 기록이 남습니다."},
    // The warning at the top while storing fails.
    {"page_storage_rows_failed",
     "기록 {count}건을 이 브라우저에 저장하지 못했습니다. 처음 화면의 ‘기록 내려받기’로 받아 두세요."},
    {"page_storage_game_failed",
     "지금 게임을 이 브라우저에 저장하지 못하고 있습니다. 게임을 마친 뒤 ‘기록 내려받기’로 기록을 받아 두세요."},
    // The records view.
    {"page_records_source_browser", "이 브라우저에 저장된 기록"},
    {"page_records_source_file", "고른 파일: {name}"},
    {"page_records_empty_file",
     "이 파일에는 이 게임의 기록이 없습니다. 게임이 남긴 기록 파일({file})을 골라 주세요."},
    {"page_records_file_failed", "파일을 읽지 못했습니다. 다른 파일을 골라 보세요."},
    {"page_records_file_too_large", "파일이 너무 커서 열지 않았습니다. 게임이 남긴 기록 파일을 골라 주세요."},
    {"page_records_chart_label", "최근 게임 {count}번의 맞힌 답 비율 막대그래프. 같은 내용이 아래 표에 있습니다."},
    {"page_records_bar", "{month}월 {day}일: {given}개 가운데 {right}개 맞힘"},
    {"page_records_bar_stopped", "{month}월 {day}일: {given}개 가운데 {right}개 맞힘 ({stopped})"},
    {"page_records_table_caption", "게임마다의 기록 (오래된 것부터)"},
    {"page_records_column_date", "날짜"},
    {"page_records_column_start", "시작 시각"},
    {"page_records_column_right", "맞힌 답"},
    {"page_records_column_given", "고른 답"},
    {"page_records_column_percent", "맞힌 비율"},
    {"page_records_column_time", "걸린 시간"},
    {"page_records_column_ending", "끝난 방식"},
    {"page_records_date", "{year}년 {month}월 {day}일"},
    {"page_records_duration", "{minutes}분 {seconds}초"},
    {"page_records_duration_seconds", "{seconds}초"},
    {"page_records_no_answers", "-"},
    {"page_records_completed", "끝까지 함"},
    {"page_records_printed_on", "인쇄한 날: {date}"},
    {"page_records_open_file", "파일 열기"},
    {"page_records_print", "인쇄하기"},
    {"page_records_close", "닫기"},
    // Reading aloud: the menu's switch (its name, and the word beside it
    // that shows its state), its messages, and the play screen's button
    // that reads the question and its answers again.
    {"page_speech_toggle", "읽어 주기"},
    {"page_speech_state_on", "켬"},
    {"page_speech_state_off", "끔"},
    {"page_speech_turned_on", "읽어 주기를 켰습니다."},
    {"page_speech_turned_off", "읽어 주기를 껐습니다."},
    {"page_speech_checking", "한국어 음성을 찾는 중입니다…"},
    {"page_speech_no_voice",
     "이 기기에는 한국어 음성이 없어 읽어 드릴 수 없습니다. 다른 브라우저나 다른 기기에서 켜 보세요."},
    {"page_speech_repeat", "다시 듣기"},
}};

}  // namespace larnivo
