#include "platform/real/speechd_screen_reader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/core/plain_text.h"
#include "platform/real/deadline.h"
#include "platform/real/speechd_launcher.h"
#include "platform/real/ssip_connection.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Texts waiting for a slow daemon; beyond this the oldest are dropped.
constexpr std::size_t kMaxQueued = 32;
// How often the socket of a daemon being started is looked at.
constexpr milliseconds kLookAgain{50};

struct Job {
    enum class Kind { Open, Say, Cancel } kind;
    std::string text;
    bool interrupt = false;
};

// How a job went on one connection.
struct Attempt {
    std::string error;        // "" when done
    bool handedOver = false;  // its text was sent whole: it may be spoken
};

}  // namespace

struct SpeechDispatcherReader::Shared : std::enable_shared_from_this<Shared> {
    Shared(std::string name, PostToGuiThread poster, SpeechdTimes allowed)
        : clientName(std::move(name)), post(std::move(poster)), times(allowed) {}
    ~Shared() {
        if (wake >= 0) close(wake);
    }

    const std::string clientName;
    const PostToGuiThread post;
    const SpeechdTimes times;
    // Readable once the reader is going: cuts a wait for a daemon short.
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    mutable std::mutex mutex;
    std::condition_variable work;
    std::deque<Job> jobs;
    ReaderState state = ReaderState::Trying;
    std::string lastError;
    Clock::time_point failedAt;
    bool stopping = false;
    StateHandler handler;  // the program thread's

    // The worker's.
    std::unique_ptr<SpeechdLauncher> launcher;
    std::optional<Clock::time_point> startedAt;

    bool resting(Clock::time_point now) const {
        return state == ReaderState::Unavailable && now - failedAt < milliseconds(times.retryMs);
    }

    void push(Job job) {
        if (jobs.size() >= kMaxQueued) jobs.pop_front();
        jobs.push_back(std::move(job));
        work.notify_one();
    }

    void dropQueuedTexts() {
        std::erase_if(jobs, [](const Job& job) { return job.kind != Job::Kind::Open; });
    }

    // Moves to `next`; true when that is news for the program. Called with
    // the mutex held.
    bool become(ReaderState next, const std::string& reason) {
        const bool changed = state != next;
        state = next;
        lastError = reason;
        return changed && next != ReaderState::Trying;
    }

    // Hands the news to the program's thread. Called without the mutex, so a
    // poster that runs it at once cannot deadlock.
    void tell(ReaderState next, const std::string& reason) {
        if (!post) return;
        post([weak = weak_from_this(), next, reason] {
            const std::shared_ptr<Shared> self = weak.lock();
            if (!self) return;
            StateHandler handler;
            {
                std::lock_guard<std::mutex> lock(self->mutex);
                handler = self->handler;
            }
            if (handler) handler(next, reason);
        });
    }

    void failed(const std::string& reason) {
        bool news = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            news = become(ReaderState::Unavailable, reason);
            failedAt = Clock::now();
            jobs.clear();
        }
        if (news) tell(ReaderState::Unavailable, reason);
    }

    void opened() {
        bool news = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            news = become(ReaderState::Ready, "");
        }
        if (news) tell(ReaderState::Ready, "");
    }

    void lost() {
        std::lock_guard<std::mutex> lock(mutex);
        become(ReaderState::Trying, "");
    }

    bool isStopping() const {
        std::lock_guard<std::mutex> lock(mutex);
        return stopping;
    }

    // Worker thread.
    void run() {
        std::unique_ptr<SsipConnection> connection;
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                work.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (stopping) break;
                job = std::move(jobs.front());
                jobs.pop_front();
                if (!connection && resting(Clock::now())) continue;
            }
            if (!connection && !connect(connection)) continue;
            const Attempt first = attempt(*connection, job);
            if (first.error.empty()) continue;
            // The daemon went away (ended, restarted by the session, killed)
            // or broke off: reached again, or started again.
            connection.reset();
            lost();
            if (!connect(connection)) continue;
            // A text the daemon took may be spoken already: never twice.
            if (first.handedOver) continue;
            const Attempt second = attempt(*connection, job);
            if (second.error.empty()) continue;
            connection.reset();
            if (!isStopping()) failed(second.error);
        }
    }

    static Attempt attempt(SsipConnection& connection, const Job& job) {
        try {
            if (job.kind == Job::Kind::Cancel || job.interrupt) connection.cancel();
            if (job.kind == Job::Kind::Say) connection.speak(job.text);
            return {};
        } catch (const SsipUnconfirmed& error) {
            return {error.what(), true};
        } catch (const SsipError& error) {
            return {error.what(), false};
        }
    }

    // A stopping reader connects no more: the call would only be cut short.
    bool connect(std::unique_ptr<SsipConnection>& connection) {
        if (isStopping()) return false;
        try {
            connection = open();
            opened();
            return true;
        } catch (const SsipError& error) {
            connection.reset();
            if (!isStopping()) failed(error.what());
            return false;
        }
    }

    std::unique_ptr<SsipConnection> open() {
        try {
            return reach();
        } catch (const SsipNoDaemon& absent) {
            // Only where no one else has named the daemon's address, and
            // only when nothing answers there: never a second daemon.
            if (absent.defaultSocket.empty()) throw;
            return startDaemon(absent.defaultSocket, absent.what());
        }
    }

    std::unique_ptr<SsipConnection> reach() const {
        return std::make_unique<SsipConnection>(clientName, times.callMs, wake);
    }

    // Starts the user's daemon, as its client library would, waits for it to
    // listen, and connects to it.
    std::unique_ptr<SsipConnection> startDaemon(const std::string& socketPath,
                                                const std::string& absence) {
        const Clock::time_point now = Clock::now();
        // A launcher still at work from before is waited for again, never
        // joined by a second one.
        if (!launcher || !launcher->running()) {
            if (startedAt && now - *startedAt < milliseconds(times.startPauseMs)) {
                const std::string before = launcher ? launcher->wait(now) : "";
                throw SsipError(absence + (before.empty() ? "" : "; it was " + before));
            }
            launcher = std::make_unique<SpeechdLauncher>(socketPath);
        }
        const Clock::time_point until = now + milliseconds(times.startMs);
        const std::string refusal = launcher->wait(until, wake);
        try {
            auto connection = awaitDaemon(until, socketPath, refusal);
            startedAt = Clock::now();
            return connection;
        } catch (const SsipError&) {
            // The pause runs from the start's end, so a slow start does not
            // shorten it.
            startedAt = Clock::now();
            throw;
        }
    }

    // Whatever the launcher said, the daemon may still be on its way: at
    // login a screen reader and a program ask for it together, and the one
    // that comes second is refused ("already running") before the first
    // one's daemon listens. Only a start time gone by with nothing at the
    // socket makes it missing.
    std::unique_ptr<SsipConnection> awaitDaemon(Clock::time_point until,
                                                const std::string& socketPath,
                                                const std::string& refusal) const {
        for (;;) {
            if (isStopping()) throw SsipError("stopped while the daemon was starting");
            try {
                return reach();
            } catch (const SsipNoDaemon&) {
                if (Clock::now() >= until) {
                    if (refusal.empty()) throw;
                    throw SsipError("speech-dispatcher at unix_socket:" + socketPath + ": " +
                                    refusal);
                }
            }
            // A pause before the next look, cut short by a quit.
            pollfd quit{wake, POLLIN, 0};
            (void)pollUntil(&quit, wake >= 0 ? 1 : 0, std::min(until, Clock::now() + kLookAgain));
        }
    }
};

SpeechDispatcherReader::SpeechDispatcherReader(std::string clientName, PostToGuiThread post,
                                               SpeechdTimes times)
    : shared_(std::make_shared<Shared>(std::move(clientName), std::move(post), times)) {}

SpeechDispatcherReader::~SpeechDispatcherReader() {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stopping = true;
        shared_->handler = nullptr;
        // Left readable: every wait of the worker's, now or later, ends.
        if (shared_->wake >= 0) (void)eventfd_write(shared_->wake, 1);
        shared_->work.notify_all();
    }
    if (worker_.joinable()) worker_.join();
}

void SpeechDispatcherReader::start() const {
    if (worker_.joinable()) return;
    worker_ = std::thread([shared = shared_] { shared->run(); });
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->push(Job{Job::Kind::Open, {}, false});
}

void SpeechDispatcherReader::say(const std::string& /*engine*/, const std::string& text,
                                 bool interrupt) {
    start();
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->resting(Clock::now())) return;
    // What is still queued would be cancelled anyway.
    if (interrupt) shared_->dropQueuedTexts();
    const std::string plain = plainSpeechText(text);
    if (plain.empty()) {
        if (interrupt) shared_->push(Job{Job::Kind::Cancel, {}, false});
        return;
    }
    shared_->push(Job{Job::Kind::Say, plain, interrupt});
}

void SpeechDispatcherReader::silence() {
    start();
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->resting(Clock::now())) return;
    shared_->dropQueuedTexts();
    shared_->push(Job{Job::Kind::Cancel, {}, false});
}

bool SpeechDispatcherReader::ready() const {
    return state() == ReaderState::Ready;
}

ReaderState SpeechDispatcherReader::state() const {
    start();
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->state == ReaderState::Unavailable && !shared_->resting(Clock::now()) &&
        shared_->jobs.empty()) {
        // Look again in the background; this call does not wait for it.
        shared_->push(Job{Job::Kind::Open, {}, false});
    }
    return shared_->state;
}

void SpeechDispatcherReader::onStateChange(StateHandler handler) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->handler = std::move(handler);
}

std::string SpeechDispatcherReader::lastError() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->lastError;
}

}  // namespace platform
