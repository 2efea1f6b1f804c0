#include "platform/real/speechd_screen_reader.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/core/plain_text.h"
#include "platform/real/speechd_launcher.h"
#include "platform/real/ssip_connection.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Texts waiting for a slow daemon; beyond this the oldest are dropped.
constexpr std::size_t kMaxQueued = 32;

// Starting: no daemon answered, and one is being started for us; texts wait
// for it in the queue.
enum class State { Idle, Opening, Starting, Ready, Failed };

struct Job {
    enum class Kind { Open, Say, Cancel } kind;
    std::string text;
    bool interrupt = false;
};

}  // namespace

struct SpeechDispatcherReader::Shared {
    Shared(std::string name, int timeout) : clientName(std::move(name)), timeoutMs(timeout) {}
    ~Shared() {
        if (wake >= 0) close(wake);
    }

    const std::string clientName;
    const int timeoutMs;
    // Readable once the reader is going: cuts a wait for a daemon short.
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    mutable std::mutex mutex;
    std::condition_variable work;
    mutable std::condition_variable stateChanged;
    std::deque<Job> jobs;
    State state = State::Idle;
    std::string lastError;
    Clock::time_point failedAt;
    bool stopping = false;
    int socket = -1;  // the open connection's, so stopping can cut a wait short

    // The worker's. A daemon is started at most once a run: one that will
    // not start (or stay) is not tried again and again.
    bool startTried = false;
    std::unique_ptr<SpeechdLauncher> launcher;

    bool resting(Clock::time_point now) const {
        return state == State::Failed && now - failedAt < std::chrono::milliseconds(kRetryMs);
    }

    void push(Job job) {
        if (jobs.size() >= kMaxQueued) jobs.pop_front();
        jobs.push_back(std::move(job));
        work.notify_one();
    }

    void failed(const std::string& reason) {
        std::lock_guard<std::mutex> lock(mutex);
        state = State::Failed;
        lastError = reason;
        failedAt = Clock::now();
        socket = -1;
        jobs.clear();
        stateChanged.notify_all();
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
                if (!connection) state = State::Opening;
            }
            try {
                if (!connection) open(connection);
                perform(*connection, job);
            } catch (const SsipError& error) {
                connection.reset();
                failed(error.what());
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        socket = -1;
    }

    void open(std::unique_ptr<SsipConnection>& connection) {
        try {
            connection = std::make_unique<SsipConnection>(clientName, timeoutMs);
        } catch (const SsipNoDaemon& absent) {
            // Only where no one else has named the daemon's address, and
            // only when nothing answers there: never a second daemon.
            if (absent.defaultSocket.empty() || startTried) throw;
            startTried = true;
            connection = startDaemon(absent.defaultSocket);
        }
        std::lock_guard<std::mutex> lock(mutex);
        state = State::Ready;
        lastError.clear();
        socket = connection->socket();
        stateChanged.notify_all();
    }

    // Starts the user's daemon, as its client library would, and connects to
    // it. Each step has the connection's time-out.
    std::unique_ptr<SsipConnection> startDaemon(const std::string& socketPath) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            state = State::Starting;
            stateChanged.notify_all();
        }
        launcher = std::make_unique<SpeechdLauncher>(socketPath);
        const std::string refusal =
            launcher->wait(Clock::now() + std::chrono::milliseconds(timeoutMs), wake);
        if (isStopping()) throw SsipError(refusal);
        try {
            // Also after a refusal: another client may have started it first.
            return std::make_unique<SsipConnection>(clientName, timeoutMs);
        } catch (const SsipError&) {
            if (refusal.empty()) throw;
            throw SsipError("speech-dispatcher at unix_socket:" + socketPath + ": " + refusal);
        }
    }

    bool isStopping() const {
        std::lock_guard<std::mutex> lock(mutex);
        return stopping;
    }

    static void perform(SsipConnection& connection, const Job& job) {
        if (job.kind == Job::Kind::Cancel || job.interrupt) connection.cancel();
        if (job.kind == Job::Kind::Say) connection.speak(job.text);
    }
};

SpeechDispatcherReader::SpeechDispatcherReader(std::string clientName, int timeoutMs)
    : shared_(std::make_shared<Shared>(std::move(clientName), timeoutMs)) {}

SpeechDispatcherReader::~SpeechDispatcherReader() {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stopping = true;
        if (shared_->socket >= 0) shutdown(shared_->socket, SHUT_RDWR);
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
    if (interrupt) {
        // What is still queued would be cancelled anyway.
        std::erase_if(shared_->jobs, [](const Job& job) { return job.kind != Job::Kind::Open; });
    }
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
    std::erase_if(shared_->jobs, [](const Job& job) { return job.kind != Job::Kind::Open; });
    shared_->push(Job{Job::Kind::Cancel, {}, false});
}

bool SpeechDispatcherReader::ready() const {
    start();
    std::unique_lock<std::mutex> lock(shared_->mutex);
    if (!waitedForOpen_) {
        waitedForOpen_ = true;
        shared_->stateChanged.wait_for(
            lock, std::chrono::milliseconds(shared_->timeoutMs + 100), [&] {
                return shared_->state == State::Ready || shared_->state == State::Failed ||
                       shared_->state == State::Starting;
            });
    } else if (shared_->state == State::Failed && !shared_->resting(Clock::now()) &&
               shared_->jobs.empty()) {
        // Look again in the background; this call does not wait for it.
        shared_->push(Job{Job::Kind::Open, {}, false});
    }
    return shared_->state == State::Ready || shared_->state == State::Starting;
}

std::string SpeechDispatcherReader::lastError() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->lastError;
}

}  // namespace platform
