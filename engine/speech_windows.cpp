// Reading aloud on Windows: SAPI 5, the system's speech (ISpVoice).
//
// A Korean voice is asked for by its language (Language=412, Korean's
// language id in hexadecimal); Windows has one ("Microsoft Heami") where the
// Korean language's speech is installed. Without it reading aloud is "not
// available" and the menu says so: another language's voice would read
// Korean letters as noise.
//
// Speak with SPF_ASYNC queues the text and returns at once; each part is
// its own Speak, which SAPI says in order with a short pause; stopping is a
// Speak of nothing with SPF_PURGEBEFORESPEAK, which drops what is being said
// and what is queued.
// The engine's header first: windows.h defines ERROR, a palette colour's name.
#include "read_aloud.h"

#include <initguid.h>  // defines the SAPI class and interface ids used here
#include <windows.h>
#include <sapi.h>

#include <string>

namespace larnivo {

namespace {

// A little slower than the voice's own rate (-10 .. 10, 0 its default).
constexpr long kRate = -2;

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

template <typename T>
void release(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

class SapiSpeech : public SpeechOut {
public:
    // COM and the voice are started when reading is first turned on, so a
    // game that never reads aloud starts neither.
    SapiSpeech() = default;
    ~SapiSpeech() override {
        if (voice_) voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
        release(voice_);
        if (com_started_) CoUninitialize();
    }

    bool available() override {
        if (!voice_ && !tried_) open();
        return voice_ != nullptr;
    }

    void say(const std::vector<std::string>& parts) override {
        if (!voice_) return;
        DWORD flags = SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML;
        for (const std::string& part : parts) {
            const std::wstring text = wide(part);
            if (text.empty()) continue;
            voice_->Speak(text.c_str(), flags, nullptr);
            flags = SPF_ASYNC | SPF_IS_NOT_XML;  // the rest queue behind the first
        }
    }

    void stop() override {
        if (voice_) voice_->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
    }

private:
    // The voice, with a Korean voice token set on it, or none.
    void open() {
        tried_ = true;
        // S_FALSE: already started on this thread (SDL may have); both count
        // once. RPC_E_CHANGED_MODE: started otherwise, usable, not ours.
        com_started_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        ISpObjectToken* korean = find_korean_voice();
        if (!korean) return;
        if (SUCCEEDED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                       reinterpret_cast<void**>(&voice_))) &&
            SUCCEEDED(voice_->SetVoice(korean))) {
            voice_->SetRate(kRate);
        } else {
            release(voice_);
        }
        release(korean);
    }

    static ISpObjectToken* find_korean_voice() {
        ISpObjectTokenCategory* category = nullptr;
        if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL, IID_ISpObjectTokenCategory,
                                    reinterpret_cast<void**>(&category))))
            return nullptr;
        ISpObjectToken* token = nullptr;
        IEnumSpObjectTokens* tokens = nullptr;
        if (SUCCEEDED(category->SetId(SPCAT_VOICES, FALSE)) &&
            SUCCEEDED(category->EnumTokens(L"Language=412", nullptr, &tokens)) && tokens) {
            ULONG fetched = 0;
            if (tokens->Next(1, &token, &fetched) != S_OK || fetched != 1) token = nullptr;
        }
        release(tokens);
        release(category);
        return token;
    }

    bool com_started_ = false;
    bool tried_ = false;
    ISpVoice* voice_ = nullptr;
};

}  // namespace

std::unique_ptr<SpeechOut> make_system_speech() { return std::make_unique<SapiSpeech>(); }

}  // namespace larnivo
