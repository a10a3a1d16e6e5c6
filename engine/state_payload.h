// The state payload: what the page is to show over the canvas in one frame,
// built from what the recording renderer saw, and its JSON text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../shared/shared_session_logger.h"
#include "recording_renderer.h"
#include "title_contract.h"

namespace larnivo {

// --- the state payload ------------------------------------------------------------

// The game whose row is not written yet, as the page needs it to write a
// "stopped" row for a tab that dies: its answers so far and its start in the
// session file's form. Closed: false, zeros and an empty text.
struct SessionStatus {
    bool open = false;
    std::int64_t correct = 0;
    std::int64_t wrong = 0;
    std::string startedAt;
};

// The status of the logger's open session, or the closed one.
SessionStatus session_status(const SessionLogger& log);

// What the page is to show in one frame; the members in the order of the JSON.
struct StatePayload {
    bool menuVisible = false;
    bool hudVisible = false;
    bool modalVisible = false;
    bool blockPointer = false;
    std::vector<std::string> leftLines;
    std::vector<std::string> rightLines;
    std::string centerLine;
    std::vector<ContentBlock> contentBlocks;
    std::string toastText;
    DialogRecord dialog;  // its members follow toastText in the JSON; empty when no dialog shows
    int focusIndex = -1;  // the answer under the focus ring while the play screen shows; -1 otherwise
    SessionStatus session;
    std::string title;  // the current title's id
};

// States in which the play screen is shown (PLAYING and FEEDBACK).
bool is_active_state(const std::string& state);

// The payload of a frame in `state` from what its composition recorded
// (`capture` may be null: nothing recorded) with the session's status (by
// default none open) and the current title's id. Changes nothing.
StatePayload build_payload(const TextSource& texts, const std::string& state, const OverlayCapture* capture,
                           const SessionStatus& session = {}, const std::string& title = "");

// --- JSON text --------------------------------------------------------------------
// One line, ", " between members and elements, ": " after keys, nothing else
// between tokens; ASCII only.

// Strings and numbers are written by json_writer.h.
std::string encode_content_block(const ContentBlock& block);
std::string encode_session_status(const SessionStatus& session);
std::string encode_state_payload(const StatePayload& payload);

}  // namespace larnivo
