// The browser page's texts where the synonym title's differ from the
// antonym title's (titles/antonym/page_texts.h holds every key): the
// document's title, the menu's heading and the guide's lines about the
// question. The page takes every other text from the antonym title's table.
#pragma once

#include <array>

#include "language.h"

namespace larnivo::synonym {

inline constexpr std::array<TextEntry, 5> PAGE_TEXTS{{
    {"page_title", "Larnivo · 비슷한말 찾기"},
    // The start menu.
    {"page_menu_title", GAME_TITLE},
    {"page_menu_subtitle", GAME_SUBTITLE},
    // The guide dialog's text under the game's title.
    {"page_guide_1", "큰 판에 낱말 하나가 나옵니다. 그 낱말과 뜻이 가장 비슷한 말을 아래 네 단추 가운데서 골라 누르세요."},
    {"page_guide_4", "한 단계는 여섯 문항이고, 모두 20단계입니다. 뒤 단계일수록 헷갈리기 쉬운 낱말이 섞여 나옵니다."},
}};

}  // namespace larnivo::synonym
