// A voice for tests: it records every call the game makes, in order, and
// says nothing. "stop", or "say " with the parts joined by " | ".
#pragma once

#include <string>
#include <vector>

#include "engine/read_aloud.h"

namespace testing_support {

inline std::string said(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& p : parts) joined += (joined.empty() ? "" : " | ") + p;
    return "say " + joined;
}

class RecordingSpeech : public larnivo::SpeechOut {
public:
    bool voice = true;  // a Korean voice is there
    int asked = 0;      // times available() was asked
    std::vector<std::string> calls;

    bool available() override {
        ++asked;
        return voice;
    }
    void say(const std::vector<std::string>& parts) override { calls.push_back(said(parts)); }
    void stop() override { calls.push_back("stop"); }
};

}  // namespace testing_support
