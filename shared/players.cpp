// The players of one device: their names and ids in players.csv, their
// folders under players/, the ids retired by removals.
#include "players.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <random>
#include <set>
#include <system_error>

#include "csv_lines.h"
#include "durable_append.h"
#include "device_settings.h"
#include "durable_file.h"
#include "session_file_reader.h"
#include "session_row.h"
#include "utf8.h"

namespace larnivo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader[] = {"id", "name", "created_at"};
// The letters an id is made of; one draw of the random source gives one
// letter, `value % 36` (values at the top of the range that would favour
// the first letters are drawn again).
constexpr std::string_view kIdLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
// A list of people's names; anything this large is not one.
constexpr std::int64_t kMaxListBytes = 1024 * 1024;
// Draws of a whole id before add() gives up: with 36^8 ids, only a broken
// random source ever comes near.
constexpr int kIdAttempts = 1000;

bool is_id(std::string_view id) {
    if (id.size() != static_cast<std::size_t>(PLAYER_ID_LENGTH)) return false;
    for (char c : id)
        if (kIdLetters.find(c) == std::string_view::npos) return false;
    return true;
}

// Control characters (C0, DEL, C1) and the two Unicode line breaks: none of
// them belongs in a name, and each would break a line of the list or of a
// screen.
bool is_control(std::uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

// Code points in a name, or -1 when it is not well-formed UTF-8 or holds a
// control character.
int name_length(std::string_view name) {
    int count = 0;
    for (std::size_t i = 0; i < name.size();) {
        const Utf8Step step = decode_utf8(name, i);
        if (!step.well_formed || is_control(step.code_point)) return -1;
        i += step.length;
        ++count;
    }
    return count;
}

enum class ReadState { Read, Missing, Unreadable };

ReadState read_small_file(const fs::path& file, std::string& text) {
    text.clear();
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (st.type() == fs::file_type::not_found) return ReadState::Missing;
    if (ec || !fs::is_regular_file(st)) return ReadState::Unreadable;
    durable_file::Handle handle{};
    if (durable_file::open_for_reading(file, handle) != 0) return ReadState::Unreadable;
    char buffer[8192];
    int err = 0;
    while (true) {
        std::size_t got = 0;
        err = durable_file::read_some(handle, buffer, sizeof buffer, got);
        if (err == EINTR) continue;
        if (err != 0 || got == 0) break;
        text.append(buffer, got);
        if (static_cast<std::int64_t>(text.size()) > kMaxListBytes) {
            err = EFBIG;
            break;
        }
    }
    durable_file::close(handle);
    if (err != 0) {
        text.clear();
        return ReadState::Unreadable;
    }
    return ReadState::Read;
}

void sort_players(std::vector<Player>& players) { std::sort(players.begin(), players.end(), player_before); }

int error_of(const std::error_code& ec) { return ec.value() != 0 ? ec.value() : EIO; }

}  // namespace

namespace {

// White space at a name's ends: Unicode's, an ideographic space from a
// Korean keyboard included, and the byte-order mark that an editor may put
// before a line (JavaScript's trim() takes it off too).
bool trimmed(const Utf8Step& step) {
    return step.well_formed && (is_unicode_white_space(step.code_point) || step.code_point == 0xFEFF);
}

}  // namespace

std::string tidy_player_name(std::string_view name) {
    std::size_t begin = 0;
    while (begin < name.size()) {
        const Utf8Step step = decode_utf8(name, begin);
        if (!trimmed(step)) break;
        begin += step.length;
    }
    // The end of the last code point that is not white space.
    std::size_t end = begin;
    for (std::size_t i = begin; i < name.size();) {
        const Utf8Step step = decode_utf8(name, i);
        i += step.length;
        if (!trimmed(step)) end = i;
    }
    return std::string(name.substr(begin, end - begin));
}

NameProblem check_player_name(const std::vector<Player>& players, std::string_view name,
                              std::string_view guest_word, std::string_view except_id) {
    if (name.empty()) return NameProblem::Empty;
    const int length = name_length(name);
    if (length < 0) return NameProblem::BadCharacter;
    if (length > PLAYER_NAME_MAX) return NameProblem::TooLong;
    if (name == guest_word) return NameProblem::Reserved;
    for (const Player& p : players)
        if (p.id != except_id && p.name == name) return NameProblem::Taken;
    return NameProblem::None;
}

bool player_before(const Player& a, const Player& b) {
    // Well-formed UTF-8 compared byte by byte (as unsigned bytes, which
    // std::string's compare does) is in the order of its code points.
    const int by_name = a.name.compare(b.name);
    if (by_name != 0) return by_name < 0;
    return a.id < b.id;
}

std::string format_players_csv(const std::vector<Player>& players) {
    std::string text = csv_record({kHeader[0], kHeader[1], kHeader[2]});
    for (const Player& p : players) text += csv_record({p.id, p.name, p.created_at});
    return text;
}

ParsedPlayers parse_players_csv(std::string_view text) {
    ParsedPlayers parsed;
    const std::vector<CsvLine> lines = csv_lines(text);
    bool seen_crlf = false;
    std::set<std::string, std::less<>> ids;
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CsvLine& line = lines[i];
        seen_crlf = seen_crlf || line.crlf;
        if (line.text.empty()) continue;
        const bool ok = split_csv_line(line.text, fields) && fields.size() == 3;
        if (ok && fields[0] == kHeader[0] && fields[1] == kHeader[1] && fields[2] == kHeader[2]) continue;
        // A name with spaces at its ends (an edit by hand) is taken tidied.
        if (ok) fields[1] = tidy_player_name(fields[1]);
        if (!ok || !is_id(fields[0]) || name_length(fields[1]) < 1 || name_length(fields[1]) > PLAYER_NAME_MAX) {
            ++parsed.damaged_lines;
            continue;
        }
        // The last line of a list written whole ends in CR LF; without it the
        // write was cut short, possibly inside the date. A list edited by hand
        // may lack the last line end, so a complete date keeps the line.
        LocalMicros created = 0;
        if (!line.terminated && seen_crlf && !parse_local_time(fields[2], created)) {
            ++parsed.damaged_lines;
            continue;
        }
        if (name_length(fields[2]) < 0) {
            ++parsed.damaged_lines;
            continue;
        }
        if (!ids.insert(fields[0]).second) {
            ++parsed.damaged_lines;
            continue;
        }
        parsed.players.push_back(Player{fields[0], fields[1], fields[2]});
    }
    return parsed;
}

PlayerRoster::PlayerRoster(fs::path folder, LocalClock clock, std::function<std::uint32_t()> random)
    : folder_(std::move(folder)), clock_(std::move(clock)), random_(std::move(random)) {
    if (!random_) {
        auto engine = std::make_shared<std::mt19937>(std::random_device{}());
        random_ = [engine] { return static_cast<std::uint32_t>((*engine)()); };
    }
    std::string text;
    switch (read_small_file(folder_ / PLAYERS_FILE, text)) {
        case ReadState::Missing:
            break;
        case ReadState::Unreadable:
            unreadable_ = true;
            break;
        case ReadState::Read: {
            ParsedPlayers parsed = parse_players_csv(text);
            players_ = std::move(parsed.players);
            damaged_lines_ = parsed.damaged_lines;
            sort_players(players_);
            break;
        }
    }
}

const Player* PlayerRoster::find(std::string_view id) const {
    for (const Player& p : players_)
        if (p.id == id) return &p;
    return nullptr;
}

fs::path PlayerRoster::folder_of(std::string_view id) const {
    return folder_ / PLAYERS_FOLDER / fs::u8path(std::string(id));
}

int PlayerRoster::games_of(std::string_view id) const {
    if (!is_id(id)) return 0;
    int games = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder_of(id), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != ".csv") continue;
        // Any game's rows: the title does not matter to what a removal deletes.
        const SessionFileContents contents = read_session_file(p.u8string(), "");
        games += static_cast<int>(contents.rows.size());
    }
    return games;
}

namespace {

// The list is written whole from what is in memory. A list that was damaged
// when it was read loses its damaged lines at the first write: they could
// not be read as players, and keeping them would keep the damage.
int write_list(const fs::path& folder, const std::vector<Player>& players) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return error_of(ec);
    return replace_file_contents(folder / PLAYERS_FILE, format_players_csv(players));
}

}  // namespace

PlayerRoster::Result PlayerRoster::add(std::string_view raw_name, std::string_view guest_word) {
    Result result;
    const std::string name = tidy_player_name(raw_name);
    result.problem = check_player_name(players_, name, guest_word);
    if (result.problem != NameProblem::None) return result;
    // A list that is there but could not be read would be lost by writing
    // one over it.
    if (unreadable_) {
        result.error = EIO;
        return result;
    }

    std::set<std::string, std::less<>> retired;
    {
        std::string text;
        if (read_small_file(folder_ / PLAYERS_FOLDER / RETIRED_IDS_FILE, text) == ReadState::Unreadable) {
            // Without the retired ids, a new id might be an old one.
            result.error = EIO;
            return result;
        }
        for (const CsvLine& line : csv_lines(text)) retired.emplace(line.text);
    }

    const std::uint32_t fair_limit = 0xFFFFFFFFu - (0xFFFFFFFFu % kIdLetters.size());
    std::string id;
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        id.clear();
        while (id.size() < static_cast<std::size_t>(PLAYER_ID_LENGTH)) {
            const std::uint32_t value = random_();
            if (value >= fair_limit) continue;
            id += kIdLetters[value % kIdLetters.size()];
        }
        std::error_code ec;
        const bool folder_there = fs::exists(folder_of(id), ec) || ec;
        if (!find(id) && !retired.count(id) && !folder_there) break;
        id.clear();
    }
    if (id.empty()) {
        result.error = EEXIST;
        return result;
    }

    std::vector<Player> next = players_;
    next.push_back(Player{id, name, format_local_seconds(clock_())});
    sort_players(next);
    if (const int err = write_list(folder_, next); err != 0) {
        result.error = err;
        return result;
    }
    players_ = std::move(next);
    result.id = id;
    return result;
}

PlayerRoster::Result PlayerRoster::rename(std::string_view id, std::string_view raw_name,
                                          std::string_view guest_word) {
    Result result;
    if (!find(id)) {
        result.error = ENOENT;
        return result;
    }
    const std::string name = tidy_player_name(raw_name);
    result.problem = check_player_name(players_, name, guest_word, id);
    if (result.problem != NameProblem::None) return result;
    std::vector<Player> next = players_;
    for (Player& p : next)
        if (p.id == id) p.name = name;
    sort_players(next);
    if (const int err = write_list(folder_, next); err != 0) {
        result.error = err;
        return result;
    }
    players_ = std::move(next);
    result.id = std::string(id);
    return result;
}

PlayerRoster::Result PlayerRoster::remove(std::string_view id) {
    Result result;
    if (!find(id)) {
        result.error = ENOENT;
        return result;
    }
    // First the id is retired, for good, so that it is never given again
    // even when what follows fails half way.
    {
        const fs::path players_folder = folder_ / PLAYERS_FOLDER;
        std::error_code ec;
        fs::create_directories(players_folder, ec);
        if (ec) {
            result.error = error_of(ec);
            return result;
        }
        // An id retired by an earlier try that failed later on is there already.
        std::string retired;
        const ReadState state = read_small_file(players_folder / RETIRED_IDS_FILE, retired);
        bool listed = false;
        for (const CsvLine& line : csv_lines(retired)) listed = listed || line.text == id;
        std::string error;
        if (state == ReadState::Unreadable ||
            (!listed && !append_record(players_folder / RETIRED_IDS_FILE, "", std::string(id) + "\n", error))) {
            result.error = EIO;
            return result;
        }
    }
    // Then the player's files. When they cannot all be deleted (a file held
    // open by another program), the player stays in the list, so that the
    // care worker sees them and can try again.
    {
        std::error_code ec;
        fs::remove_all(folder_of(id), ec);
        if (ec) {
            result.error = error_of(ec);
            return result;
        }
    }
    std::vector<Player> next;
    for (const Player& p : players_)
        if (p.id != id) next.push_back(p);
    if (const int err = write_list(folder_, next); err != 0) {
        // The folder is gone already; the player stays listed, without games,
        // until a removal succeeds.
        result.error = err;
        return result;
    }
    players_ = std::move(next);
    result.id = std::string(id);
    return result;
}

}  // namespace larnivo
