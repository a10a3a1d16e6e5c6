// Reading aloud in the browser: the page speaks (speechSynthesis), through
// `globalThis.__larnivoSpeech` (web/speech.js). The page owns the switch: it
// finds a Korean voice before it sends "speech:on", so here the voice is
// taken as there. Where the page's object is missing nothing happens.
#include <emscripten.h>

#include <string>

#include "read_aloud.h"

namespace larnivo {

namespace {

// `parts`: `count` UTF-8 texts, each ending in a zero byte.
EM_JS(void, larnivo_js_speech_say, (const char* const* parts, int count), {
    const speech = globalThis.__larnivoSpeech;
    if (!speech || typeof speech.say !== "function") return;
    const texts = [];
    for (let i = 0; i < count; ++i) texts.push(UTF8ToString(HEAPU32[(parts >> 2) + i]));
    try { speech.say(texts); } catch (e) { console.warn("larnivo: reading aloud failed", e); }
});

EM_JS(void, larnivo_js_speech_stop, (), {
    const speech = globalThis.__larnivoSpeech;
    if (!speech || typeof speech.stop !== "function") return;
    try { speech.stop(); } catch (e) { console.warn("larnivo: stopping the reading failed", e); }
});

class PageSpeech : public SpeechOut {
public:
    bool available() override { return true; }
    void say(const std::vector<std::string>& parts) override {
        std::vector<const char*> texts;
        texts.reserve(parts.size());
        for (const std::string& p : parts) texts.push_back(p.c_str());
        larnivo_js_speech_say(texts.data(), static_cast<int>(texts.size()));
    }
    void stop() override { larnivo_js_speech_stop(); }
};

}  // namespace

std::unique_ptr<SpeechOut> make_system_speech() { return std::make_unique<PageSpeech>(); }

}  // namespace larnivo
