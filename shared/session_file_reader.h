// Reads the session file that SessionLogger appends to, for the records view.
//
// The file is read, never written. It may have been through an editor or a
// spreadsheet, cut short by a crash or a full disk, or copied together from
// two machines, so the reader forgives what such files hold:
//   - a UTF-8 byte-order mark before the header;
//   - LF-only line ends, or a mix of CR LF and LF;
//   - a half row at the end (the last line without its line end, where the
//     rest of the file ends its lines in CR LF as the game writes them);
//   - a damaged line (too few or too many fields, a field that is not a
//     number or a date, a stray double quote);
//   - rows of other games (another game key in the first column);
//   - a header line repeated in the middle (two files joined);
//   - an empty or a missing file.
// Each bad row is skipped and counted; nothing is fatal. Fields are read as
// RFC 4180 says (quoted when they hold a comma, a quote or a line break, a
// quote inside doubled). A quoted field that would run over a line end and
// leave a broken row behind is taken to be a stray quote instead: that line
// alone is skipped, and reading goes on at the next line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "local_clock.h"
#include "session_row.h"
#include "shared_session_logger.h"

namespace larnivo {

// One session, typed. Times are local wall-clock times in the same form as
// SessionLogger's (microseconds of the local calendar, no zone).
struct SessionRecord {
    std::string game;
    std::string status;  // "completed", "stopped", or another title's word
    LocalMicros started_at = 0;
    LocalMicros ended_at = 0;
    std::int64_t duration_seconds = 0;  // may be negative: a clock set back
    std::string language;               // "ko" when the column is empty
    std::int64_t correct = 0;           // correct_actions
    std::int64_t wrong = 0;             // wrong_actions
    std::int64_t score = 0;

    bool ended_early() const { return status == "stopped"; }
};

enum class SessionFileStatus {
    Read,        // the file was read (it may still hold no rows)
    Missing,     // there is no such file: no session has been recorded yet
    Unreadable,  // it exists but could not be read (a folder, no permission, over 32 MB)
};

struct SessionFileContents {
    SessionFileStatus status = SessionFileStatus::Read;
    std::string error;                  // what went wrong, for Unreadable
    std::vector<SessionRecord> rows;    // in file order
    int skipped = 0;                    // rows not given back, other games' included
    int other_games = 0;                // of those, well-formed rows of another game
};

// Reads rows of `game_key` from text in the session file's form.
SessionFileContents parse_session_text(std::string_view text, const std::string& game_key);

// Reads the file at `path` (UTF-8). Never throws for a bad file.
SessionFileContents read_session_file(const std::string& path, const std::string& game_key);

// Several files read as one (the program's own file and the per-user one):
// their rows one after the other and their counts added. Read when any file
// was read, Unreadable when any could not be (its error kept), Missing when
// none exists.
SessionFileContents read_session_files(const std::vector<std::string>& paths, const std::string& game_key);

// The good rows of a file as the text of their twelve fields, exactly as
// they stand in the file (for copying them into another file): the same rows
// the typed reading gives. Under a header of other columns (a file
// rearranged in a spreadsheet) the fields are put in the game's order by
// their names, and a column the file lacks is left empty.
struct SessionFileFields {
    SessionFileStatus status = SessionFileStatus::Read;
    std::string error;
    std::vector<std::vector<std::string>> rows;  // in file order, each the twelve session columns
    int skipped = 0;                             // rows not given back, other games' included
};
SessionFileFields parse_session_fields(std::string_view text, const std::string& game_key);
SessionFileFields read_session_file_fields(const std::string& path, const std::string& game_key);

// "YYYY-MM-DDTHH:MM:SS" (a space for the T and a fraction of a second are
// accepted too) as local microseconds; false when it is not a valid time.
bool parse_local_time(std::string_view text, LocalMicros& out);

}  // namespace larnivo
