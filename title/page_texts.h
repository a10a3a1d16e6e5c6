// The browser page's own texts: what the page shows beyond the game's table
// (TRANSLATIONS in language.h), by key. Packaging hands both tables to the
// page as TEXTS (facts.js); keys here start with "page_". Numbers and names
// are filled into "{name}" as the game's fill_text does.
#pragma once

#include <array>

#include "language.h"

namespace larnivo {

inline constexpr std::array<TextEntry, 25> PAGE_TEXTS{{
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
}};

}  // namespace larnivo
