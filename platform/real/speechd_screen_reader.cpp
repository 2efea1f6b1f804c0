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
#include <utility>
#include <vector>

#include "platform/core/plain_text.h"
#include "platform/real/deadline.h"
#include "platform/real/speechd_arrival.h"
#include "platform/real/speechd_launcher.h"
#include "platform/real/speechd_pid_lock.h"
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

// What became of a failed job's text: not sent whole, or sent whole (it may
// be spoken, so never sent again) and then left unanswered or refused.
enum class Handover { None, Unanswered, Refused };

// How a job went on one connection.
struct Attempt {
    std::string error;  // "" when done
    Handover handover = Handover::None;
    // The daemon answered with a refusal (of the text, or of a command
    // before it): it is there, and will not take this job however often it
    // is asked.
    bool refused = false;
    // That answer was well formed: the connection is in step and is kept.
    bool inStep = false;
};

// The job's text when the daemon will never speak it: never sent whole, or
// refused. One sent and left unanswered may be spoken.
std::vector<std::string> unsaidOf(const Job* job, Handover handover) {
    if (!job || job->kind != Job::Kind::Say || handover == Handover::Unanswered) return {};
    return {job->text};
}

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
    // The last news the program was given; Trying before the first.
    ReaderState told = ReaderState::Trying;
    // The program chose the reader again since its loss was told
    // (lookAgainNow): the next failure is told too, so that the choice is
    // never refused in silence.
    bool chosen = false;
    std::string lastError;
    Clock::time_point failedAt;
    // Whether the worker holds a connection: until it does, texts wait for
    // it rather than interrupt one another.
    bool connected = false;
    bool stopping = false;
    StateHandler handler;  // the program thread's

    // The worker's.
    std::unique_ptr<SpeechdLauncher> launcher;
    std::optional<Clock::time_point> startedAt;
    int unconfirmedInRow = 0;  // texts handed over whose answer did not come
    // Since when every text handed over has been taken; none while the last
    // one was not.
    std::optional<Clock::time_point> takingSince;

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

    // Moves to `next`; true when that is news for the program: what it was
    // last told changes. Called with the mutex held.
    bool become(ReaderState next, const std::string& reason) {
        state = next;
        lastError = reason;
        if (next == ReaderState::Trying || next == told) return false;
        told = next;
        chosen = false;
        return true;
    }

    // Hands the news to the program's thread. Called without the mutex, so a
    // poster that runs it at once cannot deadlock.
    void tell(ReaderState next, const std::string& reason, std::vector<std::string> unsaid = {}) {
        if (!post) return;
        post([weak = weak_from_this(), next, reason, unsaid = std::move(unsaid)] {
            const std::shared_ptr<Shared> self = weak.lock();
            if (!self) return;
            StateHandler handler;
            {
                std::lock_guard<std::mutex> lock(self->mutex);
                handler = self->handler;
            }
            if (handler) handler(next, reason, unsaid);
        });
    }

    // Told once for as long as the reader keeps failing, and once more after
    // each choice of the program's, with the texts that will never be
    // spoken: `unsaid` (the failed job's) and every text still waiting.
    void failed(const std::string& reason, std::vector<std::string> unsaid) {
        takingSince.reset();
        bool news = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            news = std::exchange(chosen, false);
            news = become(ReaderState::Unavailable, reason) || news;
            failedAt = Clock::now();
            for (Job& job : jobs) {
                if (job.kind == Job::Kind::Say) unsaid.push_back(std::move(job.text));
            }
            jobs.clear();
        }
        if (news) tell(ReaderState::Unavailable, reason, std::move(unsaid));
    }

    // A daemon that greets is news only the first time. Once the reader has
    // been told lost, a greeting proves little (a daemon may greet and then
    // refuse every text): the reader is only being reached again, so that a
    // program may choose it again, and it is back once it takes texts
    // steadily (taken()).
    void opened() {
        bool news = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            connected = true;
            if (told == ReaderState::Unavailable) {
                state = ReaderState::Trying;
            } else {
                news = become(ReaderState::Ready, "");
            }
        }
        if (news) tell(ReaderState::Ready, "");
    }

    // After a loss, a daemon that takes one text and fails the next would
    // be told back and lost again at every other key: it is back only once
    // it has taken every text for a while (steadyMs), so that a loss is told
    // at most once in that time however the daemon mixes its answers.
    void taken() {
        unconfirmedInRow = 0;
        const Clock::time_point now = Clock::now();
        if (!takingSince) takingSince = now;
        const bool steady = now - *takingSince >= milliseconds(times.steadyMs);
        bool news = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (told != ReaderState::Unavailable || steady) news = become(ReaderState::Ready, "");
        }
        if (news) tell(ReaderState::Ready, "");
    }

    void drop(std::unique_ptr<SsipConnection>& connection) {
        connection.reset();
        std::lock_guard<std::mutex> lock(mutex);
        connected = false;
    }

    // Reached again without a word to the program, unless that fails too.
    void lost() {
        std::lock_guard<std::mutex> lock(mutex);
        if (state == ReaderState::Ready) become(ReaderState::Trying, "");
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
            if (!connection && !connect(connection, &job)) continue;
            serve(connection, job);
        }
    }

    // Two tries on two connections: a daemon that went away (ended,
    // restarted by the session, killed) or broke off is reached again, or
    // started again, before the job counts as failed.
    // A refusal is final at once, on the connection it came on.
    void serve(std::unique_ptr<SsipConnection>& connection, const Job& job) {
        for (int tries = 1;; ++tries) {
            const Attempt outcome = attempt(*connection, job);
            if (outcome.error.empty()) return done(job);
            if (!outcome.inStep) drop(connection);
            if (outcome.refused) return refused(outcome.error, unsaidOf(&job, outcome.handover));
            if (outcome.handover == Handover::Unanswered)
                return unconfirmed(connection, job, outcome.error);
            if (tries == 2) {
                if (!isStopping()) failed(outcome.error, unsaidOf(&job, outcome.handover));
                return;
            }
            lost();
            if (!connect(connection, &job)) return;
        }
    }

    // A look for the reader on a connection still held (one kept through a
    // refusal) finds it there.
    void done(const Job& job) {
        if (job.kind == Job::Kind::Say) taken();
        if (job.kind == Job::Kind::Open) opened();
    }

    // A refused text was answered, and so was delivered: it is never sent
    // again, and it failed. A daemon that answers is there, so the job is
    // not tried again on another connection.
    void refused(const std::string& error, std::vector<std::string> unsaid) {
        unconfirmedInRow = 0;
        if (!isStopping()) failed(error, std::move(unsaid));
    }

    // A text the daemon took may be spoken already: never sent twice. One
    // whose answer is late may be a daemon busy for a moment: it is given
    // one more call for that answer, which settles it, so the verdict never
    // waits for a later text that may not come for minutes. One on a
    // connection that broke off is reached again, and the next text goes to
    // it afresh; two such in a row are a daemon that does not answer.
    void unconfirmed(std::unique_ptr<SsipConnection>& connection, const Job& job,
                     const std::string& error) {
        if (connection) return settle(connection, job);
        takingSince.reset();
        if (++unconfirmedInRow < 2) {
            lost();
            connect(connection, nullptr);
        } else if (!isStopping()) {
            failed(error, {});
        }
    }

    void settle(std::unique_ptr<SsipConnection>& connection, const Job& job) {
        const Attempt late = awaitLateAnswer(*connection);
        if (late.error.empty()) return taken();
        if (!late.inStep) drop(connection);
        if (late.refused) return refused(late.error, unsaidOf(&job, late.handover));
        takingSince.reset();
        if (!isStopping()) failed(late.error, {});
    }

    static Attempt awaitLateAnswer(SsipConnection& connection) {
        try {
            connection.settleLateAnswer();
            return {};
        } catch (const SsipTextRefused& error) {
            return {error.what(), Handover::Refused, true, error.inStep};
        } catch (const SsipError& error) {
            return {error.what(), Handover::Unanswered};
        }
    }

    static Attempt attempt(SsipConnection& connection, const Job& job) {
        try {
            if (job.kind == Job::Kind::Cancel || job.interrupt) connection.cancel();
            if (job.kind == Job::Kind::Say) connection.speak(job.text);
            return {};
        } catch (const SsipTextRefused& error) {
            return {error.what(), Handover::Refused, true, error.inStep};
        } catch (const SsipRefused& error) {
            return {error.what(), Handover::None, true, true};
        } catch (const SsipUnconfirmed& error) {
            return {error.what(), Handover::Unanswered, false, connection.answerOwed()};
        } catch (const SsipError& error) {
            return {error.what(), Handover::None};
        }
    }

    // A stopping reader connects no more: the call would only be cut short.
    // `job` is the one waiting for the connection, if any: it is not said
    // when none comes.
    bool connect(std::unique_ptr<SsipConnection>& connection, const Job* job) {
        if (isStopping()) return false;
        try {
            connection = open();
            opened();
            return true;
        } catch (const SsipError& error) {
            drop(connection);
            if (!isStopping()) failed(error.what(), unsaidOf(job, Handover::None));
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
        const std::string said = launcher->wait(until, wake);
        try {
            auto connection = awaitDaemon(until, socketPath, said, launcher->refused());
            startedAt = Clock::now();
            return connection;
        } catch (const SsipError&) {
            // The pause runs from the start's end, so a slow start does not
            // shorten it.
            startedAt = Clock::now();
            throw;
        }
    }

    // The daemon may be on its way whatever the launcher said: at login a
    // screen reader and a program ask for it together, and the one that
    // comes second is refused ("already running") before the first one's
    // daemon listens. That daemon holds the pid file's lock from before it
    // listens, so a refusal is waited past only while the lock is held, or
    // the socket answers once it is free (see awaitListening); otherwise it
    // is final at once (DisableAutoSpawn, a failed start). A start time gone
    // by with nothing at the socket makes it missing.
    std::unique_ptr<SsipConnection> awaitDaemon(Clock::time_point until,
                                                const std::string& socketPath,
                                                const std::string& said, bool refused) const {
        if (isStopping()) throw SsipError("stopped while the daemon was starting");
        const DaemonLooks<std::unique_ptr<SsipConnection>> looks{
            [this] { return reach(); }, [] { return speechdPidFileLocked(); },
            [this](Clock::time_point next) {
                // Cut short by a quit.
                pollfd quit{wake, POLLIN, 0};
                (void)pollUntil(&quit, wake >= 0 ? 1 : 0, next);
                return !isStopping();
            }};
        try {
            return awaitListening(looks, refused, until, kLookAgain);
        } catch (const SsipNoDaemon&) {
            if (said.empty()) throw;
            throw SsipError("speech-dispatcher at unix_socket:" + socketPath + ": " + said);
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
    // Until the daemon answers (seconds, while it starts) nothing of ours is
    // being spoken: the texts said meanwhile, the greeting among them, wait
    // for it in order, not each dropping the ones before.
    const bool interrupts = interrupt && shared_->connected;
    // What is still queued would be cancelled anyway.
    if (interrupts) shared_->dropQueuedTexts();
    const std::string plain = plainSpeechText(text);
    if (plain.empty()) {
        if (interrupts) shared_->push(Job{Job::Kind::Cancel, {}, false});
        return;
    }
    shared_->push(Job{Job::Kind::Say, plain, interrupts});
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

void SpeechDispatcherReader::lookAgainNow() {
    start();
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->told != ReaderState::Unavailable) return;
    shared_->chosen = true;
    if (shared_->state != ReaderState::Unavailable) return;
    // Not resting from now on: texts wait for the look, as at the start.
    shared_->state = ReaderState::Trying;
    shared_->push(Job{Job::Kind::Open, {}, false});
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
