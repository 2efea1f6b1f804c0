#include "platform/core/mp3_preview.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/api/sound.h"

namespace platform {

namespace {

// Enough room for one pass of the mixer at the highest rate, and a chunk.
constexpr std::size_t kMixerFedFrames = 8192;
// Decoded while the preview opens: four passes of the mixer.
constexpr std::size_t kFirstFrames = 4 * Mixer::kBlockFrames;

std::shared_ptr<Mp3Feed> openFeed(const std::string& path, int rate, PreviewFeeding feeding) {
    const bool byWorker = feeding == PreviewFeeding::worker;
    // The worker finds the exact length later, so that opening reads only
    // the first frames; fed by the mixer, the length is exact at once.
    auto decoder = std::make_unique<Mp3Decoder>(
        path, rate, byWorker ? Mp3Decoder::Length::estimated : Mp3Decoder::Length::scanned);
    const std::size_t ahead =
        byWorker ? static_cast<std::size_t>(Mp3Preview::kAheadSeconds * rate) : kMixerFedFrames;
    return std::make_shared<Mp3Feed>(std::move(decoder), ahead);
}

}  // namespace

// The preview's decoding thread: it keeps the feed full, finds the file's
// exact length once the first seconds are ready, and sleeps while the feed is
// full. It shares nothing with the preview but the feed and these flags, so
// a preview closes without waiting for it.
class Mp3Preview::Worker {
  public:
    Worker(std::shared_ptr<Mp3Feed> feed, const std::string& path, int rate)
        : shared_(std::make_shared<Shared>()) {
        try {
            std::thread(run, shared_, std::move(feed), path, rate).detach();
        } catch (const std::system_error& e) {
            throw SoundError("cannot start decoding " + path + ": " + e.what());
        }
    }
    ~Worker() {
        shared_->quit.store(true);
        wake();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // A seek or the end of the preview: the worker acts on it at once.
    void wake() {
        {
            std::lock_guard<std::mutex> guard(shared_->mutex);
            shared_->woken = true;
        }
        shared_->wakeup.notify_one();
    }

  private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable wakeup;
        bool woken = false;
        std::atomic<bool> quit{false};
    };

    static void run(std::shared_ptr<Shared> shared, std::shared_ptr<Mp3Feed> feed, std::string path,
                    int rate) {
        // A full feed lasts kAheadSeconds: looking again after a quarter of
        // that keeps it well ahead of the mixer.
        const auto rest = std::chrono::duration<double>(kAheadSeconds / 4);
        bool scanned = false;
        while (!shared->quit.load()) {
            if (feed->fill()) continue;
            if (!scanned) {
                scanned = true;
                scanLength(*feed, path, rate, shared->quit);
                continue;
            }
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->wakeup.wait_for(lock, rest, [&] { return shared->woken; });
            shared->woken = false;
        }
    }

    // The exact length, from a parse of every frame through a second reader
    // (the quit flag cuts it short); until then the feed has the estimate.
    static void scanLength(Mp3Feed& feed, const std::string& path, int rate,
                           const std::atomic<bool>& quit) {
        if (feed.lengthExact()) return;
        try {
            const Mp3Decoder scan(path, rate, Mp3Decoder::Length::scanned, &quit);
            if (!feed.lengthExact()) feed.setExactLength(scan.lengthFrames());
        } catch (const SoundError&) {
            // The decoding reader reaches the end all the same, and the
            // length is exact from then on.
        }
    }

    std::shared_ptr<Shared> shared_;
};

Mp3Preview::Mp3Preview(Mixer& mixer, const std::string& path, PreviewFeeding feeding)
    : mixer_(mixer),
      source_(openFeed(path, mixer.rate(), feeding), feeding == PreviewFeeding::mixer) {
    if (feeding == PreviewFeeding::worker) {
        // The first few passes of the mixer are decoded here, before the
        // worker exists, so the preview sounds at once however long the
        // worker takes to be scheduled.
        source_.feed->fill(kFirstFrames);
        worker_ = std::make_unique<Worker>(source_.feed, path, mixer.rate());
    }
    mixer_.addSource(source_);
}

Mp3Preview::~Mp3Preview() {
    mixer_.removeSource(source_);
}

void Mp3Preview::run() {
    auto guard = mixer_.lock();
    source_.running = true;
}

void Mp3Preview::stop() {
    auto guard = mixer_.lock();
    source_.running = false;
}

bool Mp3Preview::isRunning() const {
    auto guard = mixer_.lock();
    return source_.running;
}

void Mp3Preview::setCurrentPosition(double seconds) {
    if (!(seconds >= 0))
        throw SoundError("preview position " + std::to_string(seconds) + " is negative");
    const double frames =
        std::min(seconds * mixer_.rate(), static_cast<double>(source_.feed->lengthFrames()));
    {
        auto guard = mixer_.lock();
        source_.moveTo(static_cast<std::size_t>(std::llround(frames)));
    }
    if (worker_) worker_->wake();
}

double Mp3Preview::currentPosition() const {
    auto guard = mixer_.lock();
    return source_.position / mixer_.rate();
}

double Mp3Preview::stopTime() const {
    return static_cast<double>(source_.feed->lengthFrames()) / mixer_.rate();
}

void Mp3Preview::setRate(double rate) {
    if (!(rate >= kPreviewRateMin && rate <= kPreviewRateMax))
        throw SoundError("preview rate " + std::to_string(rate) + " is outside 0.1..10");
    {
        auto guard = mixer_.lock();
        if (rate == source_.rate) return;
        source_.rate = rate;
        // The two ways of stepping read ahead differently: start over from here.
        source_.moveTo(static_cast<std::size_t>(source_.position));
    }
    if (worker_) worker_->wake();
}

double Mp3Preview::rate() const {
    auto guard = mixer_.lock();
    return source_.rate;
}

// --- the mixer's side ---

void Mp3Preview::Source::moveTo(std::size_t frame) noexcept {
    // Already there with nothing read ahead (a rewind right after opening):
    // the frames the feed holds are the right ones.
    if (!primed_ && position == static_cast<double>(frame)) return;
    feed->seek(frame);
    position = static_cast<double>(frame);
    primed_ = false;
}

std::size_t Mp3Preview::Source::render(float* stereo, std::size_t frames) noexcept {
    if (!running) return 0;
    if (rate == 1.0 && !primed_) {
        if (feedsItself_) feedUpTo(frames);
        return copy(stereo, frames);
    }
    if (feedsItself_) feedUpTo(static_cast<std::size_t>(std::ceil(frames * rate)) + 2);
    return interpolate(stereo, frames);
}

void Mp3Preview::Source::feedUpTo(std::size_t frames) noexcept {
    while (feed->available() < frames && feed->fill()) {
    }
}

// The common case, at the file's own pace: copied straight into the mix.
std::size_t Mp3Preview::Source::copy(float* stereo, std::size_t frames) noexcept {
    const std::size_t done = feed->read(stereo, frames);
    position += static_cast<double>(done);
    return done;
}

bool Mp3Preview::Source::pull(float* frame) noexcept {
    return feed->read(frame, 1) == 1;
}

// Another pace: each output frame lies between the two file frames around
// the position. Where the feed has not caught up yet, the rest of the pass
// stays silent and the position waits.
std::size_t Mp3Preview::Source::interpolate(float* stereo, std::size_t frames) noexcept {
    const double end = feed->lengthExact() ? static_cast<double>(feed->lengthFrames())
                                           : std::numeric_limits<double>::infinity();
    if (!primed_) {
        if (feed->available() < 2 && !feed->finished()) return 0;
        if (!pull(before_.data())) return 0;
        if (!pull(after_.data())) after_ = before_;
        primed_ = true;
    }
    std::size_t done = 0;
    while (done < frames && position < end) {
        const double next = position + rate;
        const auto steps = static_cast<std::size_t>(std::floor(next) - std::floor(position));
        if (feed->available() < steps && !feed->finished()) break;
        const float t = static_cast<float>(position - std::floor(position));
        stereo[2 * done] = before_[0] + (after_[0] - before_[0]) * t;
        stereo[2 * done + 1] = before_[1] + (after_[1] - before_[1]) * t;
        ++done;
        for (std::size_t k = 0; k < steps; ++k) {
            before_ = after_;
            if (!pull(after_.data())) after_ = before_;
        }
        position = std::min(next, end);
    }
    return done;
}

}  // namespace platform
