// Reading aloud on Linux: speech-dispatcher, the desktop's speech service.
//
// Its client library is loaded with dlopen when reading is first turned on,
// so the program runs where speech-dispatcher is not installed (reading
// aloud is then "not available" and the menu says so), and a game that
// never reads aloud neither maps the library and GLib nor spends its
// start-up on them. Only the few functions needed
// are looked up; their declarations below follow libspeechd.h, so building
// needs no speech-dispatcher headers.
//
// Each part is its own message of priority MESSAGE, which the server speaks
// in order with a short pause between them; spd_cancel drops what is being
// said and what is queued. spd_say waits for the server's answer, which
// normally comes at once; a server that cannot reach its sound output may
// never answer. So the library is called from a worker thread of its own:
// the game hands it the newest utterance and goes on.
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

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

// The library and one connection, used by the worker thread only.
class Connection {
public:
    Connection() = default;
    ~Connection() {
        close();
        if (lib_) dlclose(lib_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Loads the library on the first call, and says whether it is loaded.
    // Called before the worker starts (the thread's start orders the two).
    bool load() {
        if (!tried_) {
            tried_ = true;
            load_library();
        }
        return lib_ != nullptr;
    }

    bool open() const { return connection_ != nullptr; }

    // A connection whose output module has a Korean voice, or none. The
    // server is started when it is not running (the library's autospawn);
    // SPEECHD_ADDRESS chooses another server.
    bool connect() {
        if (connection_) return true;
        if (!lib_) return false;
        HoldSigpipe hold;
        char* error = nullptr;
        connection_ = open_("larnivo", "main", nullptr, kModeSingle, nullptr, 1, &error);
        std::free(error);
        if (!connection_) return false;
        if (set_language_(connection_, "ko") != 0 || !has_korean_voice()) {
            close();
            return false;
        }
        set_rate_(connection_, kRate);
        return true;
    }

    void say(const std::vector<std::string>& parts) {
        if (!connection_) return;
        HoldSigpipe hold;
        for (const std::string& part : parts) {
            if (say_(connection_, kPriorityMessage, part.c_str()) < 0) {
                // The server went away: the next utterance connects afresh.
                close();
                return;
            }
        }
    }

    void cancel() {
        if (!connection_) return;
        HoldSigpipe hold;
        if (cancel_(connection_) != 0) close();
    }

private:
    void load_library() {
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

    template <typename Fn>
    bool look_up(Fn& fn, const char* name) {
        fn = reinterpret_cast<Fn>(dlsym(lib_, name));
        return fn != nullptr;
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

    void close() {
        if (!connection_) return;
        HoldSigpipe hold;
        close_(connection_);
        connection_ = nullptr;
    }

    bool tried_ = false;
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

// What the game asks of the worker, and what the worker found. Shared by
// both, so that a worker held up by a server that does not answer can be
// left behind when the game ends.
struct Shared {
    std::mutex mutex;
    std::condition_variable wake;     // the worker: something to do
    std::condition_variable checked;  // the game: a connection was tried
    bool connect = false;             // try to connect
    bool cancel = false;              // silence what is being said
    std::optional<std::vector<std::string>> say;  // the newest utterance only
    bool quit = false;
    int tries = 0;             // connections tried so far
    bool korean = false;       // the last try found a Korean voice
    bool done = false;         // the worker has ended
    Connection connection;     // the worker's alone
};

void work(const std::shared_ptr<Shared>& shared) {
    Shared& s = *shared;
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.quit || s.connect || s.cancel || s.say; });
        if (s.quit) break;
        const bool connect = std::exchange(s.connect, false) || s.say.has_value();
        const bool cancel = std::exchange(s.cancel, false);
        std::optional<std::vector<std::string>> say = std::exchange(s.say, std::nullopt);
        lock.unlock();
        bool korean = s.connection.open();
        if (connect && !korean) korean = s.connection.connect();
        if (cancel) s.connection.cancel();
        if (say) s.connection.say(*say);
        lock.lock();
        if (connect) {
            ++s.tries;
            s.korean = korean;
            s.checked.notify_all();
        }
    }
    s.done = true;
    s.checked.notify_all();
}

class SpeechDispatcher : public SpeechOut {
public:
    // The library is loaded and the worker started when reading is first
    // turned on, so a game that never reads aloud runs no thread for it.
    SpeechDispatcher() : shared_(std::make_shared<Shared>()) {}
    ~SpeechDispatcher() override {
        if (!worker_.joinable()) return;
        std::unique_lock<std::mutex> lock(shared_->mutex);
        shared_->quit = true;
        shared_->wake.notify_all();
        // A server that does not answer holds the worker in a call: the game
        // ends anyway, and the worker with the program.
        const bool ended = shared_->checked.wait_for(lock, kLongestWait, [&] { return shared_->done; });
        lock.unlock();
        if (ended) worker_.join();
        else worker_.detach();
    }

    // Asks the worker to connect and waits for its answer, a few seconds
    // at most (the server may have to be started first).
    bool available() override {
        if (!worker_.joinable() && !shared_->connection.load()) return false;
        if (!worker_.joinable()) {
            std::shared_ptr<Shared> shared = shared_;
            worker_ = std::thread([shared] { work(shared); });
        }
        std::unique_lock<std::mutex> lock(shared_->mutex);
        const int tries = shared_->tries;
        shared_->connect = true;
        shared_->wake.notify_all();
        shared_->checked.wait_for(lock, kLongestWait, [&] { return shared_->tries != tries || shared_->done; });
        return shared_->tries != tries && shared_->korean;
    }

    // Both hand the worker their request and return: an utterance waiting
    // to be said is replaced by a newer one, never queued behind it.
    void say(const std::vector<std::string>& parts) override {
        if (!worker_.joinable()) return;
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->cancel = true;
        shared_->say = parts;
        shared_->wake.notify_all();
    }

    void stop() override {
        if (!worker_.joinable()) return;
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->cancel = true;
        shared_->say.reset();
        shared_->wake.notify_all();
    }

private:
    static constexpr std::chrono::seconds kLongestWait{4};
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<SpeechOut> make_system_speech() { return std::make_unique<SpeechDispatcher>(); }

}  // namespace larnivo
