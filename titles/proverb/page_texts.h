// The browser page's texts where the proverb title's differ from the
// antonym title's (titles/antonym/page_texts.h holds every key): the
// document's title and description, the installed app's name, the menu's
// heading and the guide's lines about the question. The page takes every
// other text from the antonym title's table.
#pragma once

#include <array>

#include "language.h"

namespace larnivo::proverb {

inline constexpr std::array<TextEntry, 8> PAGE_TEXTS{{
    {"page_title", "Larnivo · 속담 잇기"},
    {"page_description",
     "큰 판에 나온 속담의 빈칸에 알맞은 말을 네 단추 가운데서 골라 누르는 낱말 게임입니다. "
     "설치 없이 브라우저에서 하고, 기록은 이 브라우저에 남습니다."},
    {"page_app_short_name", "속담 잇기"},
    {"page_app_description", "속담의 빈칸에 알맞은 말을 고르는 두뇌 훈련 게임"},
    // The start menu.
    {"page_menu_title", GAME_TITLE},
    {"page_menu_subtitle", GAME_SUBTITLE},
    // The guide dialog's text under the game's title.
    {"page_guide_1", "큰 판에 한 낱말이 빠진 속담이 나옵니다. 빈칸에 들어갈 말을 아래 네 단추 가운데서 골라 누르세요."},
    {"page_guide_4", "한 단계는 여섯 문항이고, 모두 20단계입니다. 뒤 단계일수록 덜 흔한 속담과 헷갈리기 쉬운 말이 나옵니다."},
}};

}  // namespace larnivo::proverb
