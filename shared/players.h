// The people who play on one device: a list of names, each with a short id
// of its own, kept in players.csv in the folder of the session files.
//
// A player's games go into their own folder, players/<id>/ beside that file,
// with the same session files and columns as everyone else's; a guest's
// games stay in the device's own files. The id is a few ASCII letters and
// digits drawn at random, never made from the name (so no name ever appears
// in a path), and never given again after a removal: removed ids are kept in
// players/retired_ids.txt.
//
// The list file is RFC 4180 CSV (`id,name,created_at`, CR LF), replaced whole
// (a temporary file, flushed, renamed), so a crash leaves the old list or the
// new one. A damaged line is skipped and counted; the rest are kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "local_clock.h"

namespace larnivo {

inline constexpr const char* PLAYERS_FILE = "players.csv";          // in the session files' folder
inline constexpr const char* PLAYERS_FOLDER = "players";            // players/<id>/ beside it
inline constexpr const char* RETIRED_IDS_FILE = "retired_ids.txt";  // in players/
inline constexpr int PLAYER_NAME_MAX = 12;                          // characters (code points)
inline constexpr int PLAYER_ID_LENGTH = 8;                          // [a-z0-9]

struct Player {
    std::string id;          // [a-z0-9]{8}
    std::string name;        // 1..12 characters, UTF-8
    std::string created_at;  // local time, YYYY-MM-DDTHH:MM:SS (the session file's form)

    bool operator==(const Player& o) const { return id == o.id && name == o.name && created_at == o.created_at; }
};

// Why a name cannot be taken; None when it can.
enum class NameProblem { None, Empty, TooLong, Taken, Reserved, BadCharacter };

// The name as it will be kept: spaces at both ends taken off.
std::string tidy_player_name(std::string_view name);
// Checks a tidied name against the list: empty, over PLAYER_NAME_MAX
// characters, invalid UTF-8 or holding a control character (a line break,
// a tab), the guest's word `guest_word` ("손님"), or a name another player
// (any but `except_id`) already has, compared exactly.
NameProblem check_player_name(const std::vector<Player>& players, std::string_view name,
                              std::string_view guest_word, std::string_view except_id = {});

// Korean dictionary order of names: by Unicode code point (the Hangul
// syllables' code order is the dictionary's), then by id. The page sorts the
// same way.
bool player_before(const Player& a, const Player& b);

// players.csv's text: header `id,name,created_at`, then one record a player,
// every line ended by CR LF, fields quoted as RFC 4180 asks.
std::string format_players_csv(const std::vector<Player>& players);
struct ParsedPlayers {
    std::vector<Player> players;  // in file order
    int damaged_lines = 0;        // lines skipped: wrong field count, a bad id, a bad name, a second use of an id
};
ParsedPlayers parse_players_csv(std::string_view text);

class PlayerRoster {
public:
    // Reads <folder>/players.csv, the folder being the session files' one.
    // A missing file is an empty list; `random` draws new ids (empty: the
    // system's random source); `clock` stamps created_at.
    explicit PlayerRoster(std::filesystem::path folder, LocalClock clock = local_now,
                          std::function<std::uint32_t()> random = {});

    // In Korean dictionary order (player_before).
    const std::vector<Player>& players() const { return players_; }
    bool empty() const { return players_.empty(); }
    const Player* find(std::string_view id) const;
    // Lines of the file that could not be read when it was loaded (or the
    // file itself could not be read: `unreadable`).
    int damaged_lines() const { return damaged_lines_; }
    bool unreadable() const { return unreadable_; }

    struct Result {
        NameProblem problem = NameProblem::None;  // the name was refused; nothing changed
        int error = 0;                            // errno-like: the file could not be written; nothing changed
        std::string id;                           // add: the new player's id
        bool ok() const { return problem == NameProblem::None && error == 0; }
    };
    // Each writes the whole list before it gives ok; on any failure the list
    // in memory and on disk stays as it was.
    Result add(std::string_view name, std::string_view guest_word);
    Result rename(std::string_view id, std::string_view name, std::string_view guest_word);
    // Retires the id, deletes players/<id>/ with every file in it, then
    // writes the list without the player.
    Result remove(std::string_view id);

    const std::filesystem::path& folder() const { return folder_; }
    // <folder>/players/<id>
    std::filesystem::path folder_of(std::string_view id) const;
    // Rows (games) in every session file in the player's folder, of every
    // title: what a removal deletes.
    int games_of(std::string_view id) const;

private:
    std::filesystem::path folder_;
    LocalClock clock_;
    std::function<std::uint32_t()> random_;
    std::vector<Player> players_;
    int damaged_lines_ = 0;
    bool unreadable_ = false;
};

}  // namespace larnivo
