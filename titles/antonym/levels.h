// The antonym title's content: the word bank, the level plan, the building
// of one four-option question from a word entry, and the LevelManager that
// deals out the six questions of a level and keeps the place and the score.
#pragma once

#include <array>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "../../engine/title_contract.h"
#include "../../engine/trial_deck.h"
#include "constants.h"

namespace larnivo {

// One antonym pair with its hand-picked wrong answers. Every entry keeps these
// invariants (checked by the tests): the seven distractors are pairwise
// different, none equals `word` or `opposite`, `word` differs from
// `opposite`, and no `word` belongs to two entries. Nothing at run time checks
// meaning, so a distractor must never be a second right answer.
struct WordEntry {
    const char* word;                   // shown in a normal question
    const char* opposite;               // its antonym
    std::array<const char*, 4> near;    // wrong answers from the same field of meaning
    std::array<const char*, 3> far;     // wrong answers from an unrelated field
};

// Concrete pairs: size, weight, light, temperature, speed, quantity, place,
// time of day, season, people, everyday actions.
inline constexpr std::array<WordEntry, 30> CONCRETE{{
    WordEntry{"크다", "작다", {"넓다", "높다", "길다", "굵다"}, {"뜨겁다", "빠르다", "밝다"}},
    WordEntry{"길다", "짧다", {"크다", "넓다", "깊다", "굵다"}, {"차갑다", "무겁다", "어둡다"}},
    WordEntry{"높다", "낮다", {"크다", "길다", "깊다", "멀다"}, {"뜨겁다", "밝다", "느리다"}},
    WordEntry{"무겁다", "가볍다", {"크다", "굵다", "많다", "두껍다"}, {"밝다", "빠르다", "멀다"}},
    WordEntry{"밝다", "어둡다", {"뜨겁다", "맑다", "환하다", "따뜻하다"}, {"무겁다", "길다", "많다"}},
    WordEntry{"뜨겁다", "차갑다", {"따뜻하다", "덥다", "밝다", "포근하다"}, {"넓다", "짧다", "적다"}},
    WordEntry{"넓다", "좁다", {"크다", "길다", "높다", "깊다"}, {"뜨겁다", "빠르다", "무겁다"}},
    WordEntry{"두껍다", "얇다", {"굵다", "크다", "무겁다", "넓다"}, {"밝다", "빠르다", "멀다"}},
    WordEntry{"빠르다", "느리다", {"가볍다", "짧다", "급하다", "바쁘다"}, {"넓다", "어둡다", "무겁다"}},
    WordEntry{"많다", "적다", {"크다", "넓다", "무겁다", "가득하다"}, {"밝다", "빠르다", "멀다"}},
    WordEntry{"깊다", "얕다", {"넓다", "높다", "길다", "크다"}, {"밝다", "빠르다", "뜨겁다"}},
    WordEntry{"굵다", "가늘다", {"두껍다", "크다", "무겁다", "넓다"}, {"밝다", "느리다", "멀다"}},
    WordEntry{"멀다", "가깝다", {"길다", "넓다", "높다", "크다"}, {"뜨겁다", "무겁다", "밝다"}},
    WordEntry{"앞", "뒤", {"옆", "위", "가운데", "곁"}, {"아침", "여름", "낮"}},
    WordEntry{"위", "아래", {"앞", "옆", "가운데", "곁"}, {"봄", "저녁", "밤"}},
    WordEntry{"안", "밖", {"옆", "위", "가운데", "곁"}, {"아침", "겨울", "낮"}},
    WordEntry{"낮", "밤", {"아침", "저녁", "새벽", "한낮"}, {"앞", "위", "안"}},
    WordEntry{"여름", "겨울", {"봄", "가을", "장마", "환절기"}, {"앞", "아래", "밖"}},
    WordEntry{"아침", "저녁", {"낮", "새벽", "한낮", "정오"}, {"앞", "위", "안"}},
    WordEntry{"어른", "아이", {"젊은이", "손님", "이웃", "친구"}, {"아침", "여름", "위"}},
    WordEntry{"열다", "닫다", {"밀다", "당기다", "돌리다", "잠그다"}, {"앉다", "웃다", "먹다"}},
    WordEntry{"오르다", "내리다", {"뛰다", "걷다", "넘다", "타다"}, {"웃다", "먹다", "듣다"}},
    WordEntry{"앉다", "서다", {"눕다", "걷다", "기대다", "엎드리다"}, {"웃다", "먹다", "듣다"}},
    WordEntry{"가다", "오다", {"걷다", "뛰다", "떠나다", "돌다"}, {"웃다", "먹다", "듣다"}},
    WordEntry{"넣다", "빼다", {"담다", "채우다", "쌓다", "붓다"}, {"웃다", "듣다", "자다"}},
    WordEntry{"입다", "벗다", {"걸치다", "쓰다", "신다", "두르다"}, {"웃다", "먹다", "듣다"}},
    WordEntry{"켜다", "끄다", {"누르다", "돌리다", "밝히다", "잠그다"}, {"앉다", "먹다", "듣다"}},
    WordEntry{"주다", "받다", {"보내다", "건네다", "나누다", "빌리다"}, {"웃다", "자다", "듣다"}},
    WordEntry{"사다", "팔다", {"빌리다", "바꾸다", "고르다", "담다"}, {"웃다", "자다", "듣다"}},
    WordEntry{"시작", "끝", {"가운데", "차례", "준비", "도중"}, {"여름", "아침", "위"}},
}};

// Abstract pairs: feelings, values, judgements, abstract verbs and adjectives.
inline constexpr std::array<WordEntry, 20> ABSTRACT{{
    WordEntry{"기쁨", "슬픔", {"즐거움", "웃음", "반가움", "설렘"}, {"이익", "성공", "안전"}},
    WordEntry{"사랑", "미움", {"정", "그리움", "우정", "아낌"}, {"성공", "안전", "칭찬"}},
    WordEntry{"희망", "절망", {"소망", "바람", "기대", "꿈"}, {"칭찬", "이익", "안전"}},
    WordEntry{"칭찬", "꾸중", {"격려", "인사", "상", "박수"}, {"기쁨", "안전", "성공"}},
    WordEntry{"이익", "손해", {"재산", "값", "벌이", "몫"}, {"기쁨", "칭찬", "안전"}},
    WordEntry{"성공", "실패", {"노력", "결과", "기회", "도전"}, {"기쁨", "칭찬", "안전"}},
    WordEntry{"안전", "위험", {"조심", "보호", "평안", "준비"}, {"기쁨", "칭찬", "이익"}},
    WordEntry{"찬성", "반대", {"의견", "결정", "회의", "주장"}, {"기쁨", "안전", "이익"}},
    WordEntry{"참", "거짓", {"말", "생각", "믿음", "약속"}, {"기쁨", "안전", "이익"}},
    WordEntry{"이기다", "지다", {"싸우다", "겨루다", "달리다", "버티다"}, {"웃다", "먹다", "듣다"}},
    WordEntry{"부지런하다", "게으르다", {"성실하다", "바쁘다", "빠르다", "꾸준하다"}, {"넓다", "밝다", "무겁다"}},
    WordEntry{"착하다", "악하다", {"곱다", "어질다", "친절하다", "너그럽다"}, {"넓다", "밝다", "빠르다"}},
    WordEntry{"어렵다", "쉽다", {"힘들다", "복잡하다", "바쁘다", "무겁다"}, {"밝다", "멀다", "차갑다"}},
    WordEntry{"옳다", "그르다", {"곧다", "바르다", "정직하다", "떳떳하다"}, {"넓다", "밝다", "빠르다"}},
    WordEntry{"좋다", "싫다", {"반갑다", "고맙다", "기쁘다", "즐겁다"}, {"넓다", "빠르다", "무겁다"}},
    WordEntry{"늘다", "줄다", {"쌓이다", "차다", "커지다", "불어나다"}, {"웃다", "듣다", "자다"}},
    WordEntry{"기억하다", "잊다", {"떠올리다", "새기다", "적다", "외우다"}, {"웃다", "먹다", "듣다"}},
    WordEntry{"편하다", "불편하다", {"넉넉하다", "포근하다", "한가하다", "느긋하다"}, {"밝다", "빠르다", "멀다"}},
    WordEntry{"용감하다", "겁내다", {"씩씩하다", "굳세다", "당당하다", "힘차다"}, {"넓다", "밝다", "멀다"}},
    WordEntry{"부유하다", "가난하다", {"넉넉하다", "푸짐하다", "많다", "여유롭다"}, {"밝다", "빠르다", "멀다"}},
}};

// The difficulty of one level.
struct LevelConfig {
    bool abstract = false;    // pool is CONCRETE followed by ABSTRACT, else CONCRETE alone
    bool same_field = false;  // wrong answers from `near` (reserve `far`), else from `far` (reserve `near`)
    bool reverse = false;     // show the opposite and ask for the word
};

// The level plan, by 0-based level index: 0-5 unrelated-field wrong answers,
// 6-11 same-field, 12-16 with abstract pairs, 17 and up asked in reverse.
LevelConfig get_level_config(int level_index);

// The entries a level of this configuration draws from, in table order.
std::vector<const WordEntry*> level_pool(const LevelConfig& config);


// A copy of `options` with every element equal to `old_answer` replaced by
// `new_answer`.
std::vector<std::string> swap_answer(const std::vector<std::string>& options, const std::string& old_answer,
                                      const std::string& new_answer);

// One question for `entry`. Draws from `rng` in this order: the distractor
// pool shuffle, the reserve shuffle, the option shuffle.
Trial build_trial(const WordEntry& entry, const LevelConfig& config, std::mt19937_64& rng);

class LevelManager : public TrialDeck {
public:
    // Draws from the process-wide generator.
    LevelManager();
    // Draws from `rng`, which must outlive the manager (tests pass a seeded one).
    explicit LevelManager(std::mt19937_64& rng);


protected:
    std::vector<Trial> make_trials(int level_index) override;

private:
    std::mt19937_64& rng_;
};

}  // namespace larnivo
