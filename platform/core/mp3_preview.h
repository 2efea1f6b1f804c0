// The MP3 preview player of both back ends: an MP3 file decoded ahead into
// an Mp3Feed and streamed into the mixer as one of its sources, with the
// transport of a media graph (run, stop, position and stop time in seconds,
// rate) and the mixer's volume and pan standing in for the graph's volume
// and balance.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/api/preview.h"
#include "platform/core/mixer.h"
#include "platform/core/mp3_feed.h"

namespace platform {

inline constexpr double kPreviewRateMin = 0.1;
inline constexpr double kPreviewRateMax = 10.0;

// Who decodes a preview ahead of the mixer. `worker`: a thread of the
// preview's own, so opening costs only the file's first frames and the audio
// callback only copies (a real run). `mixer`: the mixer itself, as it
// renders, which keeps offline rendering exact to the frame (tests, sim).
enum class PreviewFeeding { worker, mixer };

class Mp3Preview final : public PreviewPlayer {
  public:
    // Opens the file and decodes its first frames at once (throws SoundError
    // naming the path) and joins the mixer stopped at 0.
    Mp3Preview(Mixer& mixer, const std::string& path,
               PreviewFeeding feeding = PreviewFeeding::mixer);
    // Leaves the mixer first, so the preview falls silent at once; a worker
    // still decoding or scanning is told to stop and left to end by itself.
    ~Mp3Preview() override;

    void run() override;
    void stop() override;
    bool isRunning() const override;
    void setVolume(int hundredthsDb) override { source_.setVolume(hundredthsDb); }
    int volume() const override { return source_.volume(); }
    void setBalance(int balance) override { source_.setPan(balance); }
    int balance() const override { return source_.pan(); }
    void setCurrentPosition(double seconds) override;
    double currentPosition() const override;
    double stopTime() const override;
    void setRate(double rate) override;
    double rate() const override;

    // Seconds of sound the worker decodes ahead of the mixer.
    static constexpr double kAheadSeconds = 2.0;

  private:
    class Worker;

    // What the mixer pulls; `running`, `rate` and `position` are shared with
    // the window under the mixer's lock.
    class Source final : public MixerSource {
      public:
        Source(std::shared_ptr<Mp3Feed> feed, bool feedsItself)
            : feed(std::move(feed)), feedsItself_(feedsItself) {}
        std::size_t render(float* stereo, std::size_t frames) noexcept override;
        // Has the feed go to a frame, forgetting what was read ahead.
        void moveTo(std::size_t frame) noexcept;

        std::shared_ptr<Mp3Feed> feed;
        bool running = false;
        double rate = 1.0;
        double position = 0.0;  // frames of the file, fraction included

      private:
        std::size_t copy(float* stereo, std::size_t frames) noexcept;
        std::size_t interpolate(float* stereo, std::size_t frames) noexcept;
        bool pull(float* frame) noexcept;
        // Decodes in the mixer's own pass until `frames` are ready or the file ends.
        void feedUpTo(std::size_t frames) noexcept;

        const bool feedsItself_;
        // The two frames around the position while the rate is not 1.
        std::array<float, 2> before_{};
        std::array<float, 2> after_{};
        bool primed_ = false;
    };

    Mixer& mixer_;
    Source source_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace platform
