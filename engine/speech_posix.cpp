// Reading aloud on Linux: speech-dispatcher, the desktop's speech service.
//
// Its client library is loaded with dlopen when the game starts, so the
// program runs where speech-dispatcher is not installed: reading aloud is
// then "not available" and the menu says so. Only the few functions needed
// are looked up; their declarations below follow libspeechd.h, so building
// needs no speech-dispatcher headers.
//
// spd_say hands the text to the server, which queues it and answers at
// once: nothing here waits for speech. Each part is its own message of
// priority MESSAGE, which the server speaks in order with a short pause
// between them; spd_cancel drops what is being said and what is queued.
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "read_aloud.h"

namespace larnivo {

namespace {

// libspeechd.h's types, as far as they are used here.
struct SPDConnection;
struct SPDVoice {
    char* name;
    char* language;
    char* variant;
};
constexpr int kModeSingle = 0;    // SPD_MODE_SINGLE
constexpr int kPriorityMessage = 2;  // SPD_MESSAGE
// A little slower than the voice's own rate (-100 .. 100, 0 its default).
constexpr int kRate = -20;

using OpenFn = SPDConnection* (*)(const char*, const char*, const char*, int, const void*, int, char**);
using CloseFn = void (*)(SPDConnection*);
using SayFn = int (*)(SPDConnection*, int, const char*);
using CancelFn = int (*)(SPDConnection*);
using SetLanguageFn = int (*)(SPDConnection*, const char*);
using SetRateFn = int (*)(SPDConnection*, int);
using ListVoicesFn = SPDVoice** (*)(SPDConnection*);
using FreeVoicesFn = void (*)(SPDVoice**);

// A write to a server that went away raises SIGPIPE, which would end the
// game: while a call runs the signal is held back, and one it raised is
// taken and dropped afterwards.
class HoldSigpipe {
public:
    HoldSigpipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigpending(&before_);
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~HoldSigpipe() {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) && !sigismember(&before_, SIGPIPE)) {
            const timespec none{0, 0};
            sigtimedwait(&pipe_, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    HoldSigpipe(const HoldSigpipe&) = delete;
    HoldSigpipe& operator=(const HoldSigpipe&) = delete;

private:
    sigset_t pipe_{}, old_{}, before_{};
};

class SpeechDispatcher : public SpeechOut {
public:
    SpeechDispatcher() {
        lib_ = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib_) return;
        const bool found = look_up(open_, "spd_open2") && look_up(close_, "spd_close") &&
                           look_up(say_, "spd_say") && look_up(cancel_, "spd_cancel") &&
                           look_up(set_language_, "spd_set_language") &&
                           look_up(set_rate_, "spd_set_voice_rate") &&
                           look_up(list_voices_, "spd_list_synthesis_voices") &&
                           look_up(free_voices_, "free_spd_voices");
        if (!found) {
            dlclose(lib_);
            lib_ = nullptr;
        }
    }
    ~SpeechDispatcher() override {
        disconnect();
        if (lib_) dlclose(lib_);
    }

    bool available() override {
        if (!connection_) connect();
        return connection_ != nullptr;
    }

    void say(const std::vector<std::string>& parts) override {
        if (!connection_ && !connect()) return;
        HoldSigpipe hold;
        for (const std::string& part : parts) {
            if (say_(connection_, kPriorityMessage, part.c_str()) < 0) {
                // The server went away: the next utterance connects afresh.
                disconnect();
                return;
            }
        }
    }

    void stop() override {
        if (!connection_) return;
        HoldSigpipe hold;
        if (cancel_(connection_) != 0) disconnect();
    }

private:
    template <typename Fn>
    bool look_up(Fn& fn, const char* name) {
        fn = reinterpret_cast<Fn>(dlsym(lib_, name));
        return fn != nullptr;
    }

    // A connection whose output module has a Korean voice, or none. The
    // server is started when it is not running (the library's autospawn);
    // SPEECHD_ADDRESS chooses another server.
    bool connect() {
        if (!lib_) return false;
        HoldSigpipe hold;
        char* error = nullptr;
        connection_ = open_("larnivo", "main", nullptr, kModeSingle, nullptr, 1, &error);
        std::free(error);
        if (!connection_) return false;
        if (set_language_(connection_, "ko") != 0 || !has_korean_voice()) {
            disconnect();
            return false;
        }
        set_rate_(connection_, kRate);
        return true;
    }

    bool has_korean_voice() {
        SPDVoice** voices = list_voices_(connection_);
        if (!voices) return false;
        bool korean = false;
        for (SPDVoice** v = voices; *v && !korean; ++v) {
            const char* language = (*v)->language;
            korean = language && std::strncmp(language, "ko", 2) == 0 &&
                     (language[2] == '\0' || language[2] == '-' || language[2] == '_');
        }
        free_voices_(voices);
        return korean;
    }

    void disconnect() {
        if (!connection_) return;
        HoldSigpipe hold;
        close_(connection_);
        connection_ = nullptr;
    }

    void* lib_ = nullptr;
    SPDConnection* connection_ = nullptr;
    OpenFn open_ = nullptr;
    CloseFn close_ = nullptr;
    SayFn say_ = nullptr;
    CancelFn cancel_ = nullptr;
    SetLanguageFn set_language_ = nullptr;
    SetRateFn set_rate_ = nullptr;
    ListVoicesFn list_voices_ = nullptr;
    FreeVoicesFn free_voices_ = nullptr;
};

}  // namespace

std::unique_ptr<SpeechOut> make_system_speech() { return std::make_unique<SpeechDispatcher>(); }

}  // namespace larnivo
