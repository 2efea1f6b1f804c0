// The MP3 preview player of both back ends: an Mp3Decoder streamed into the
// mixer as one of its sources, with the transport of a media graph (run,
// stop, position and stop time in seconds, rate) and the mixer's volume and
// pan standing in for the graph's volume and balance.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/api/preview.h"
#include "platform/core/mixer.h"
#include "platform/core/mp3_decoder.h"

namespace platform {

inline constexpr double kPreviewRateMin = 0.1;
inline constexpr double kPreviewRateMax = 10.0;

class Mp3Preview final : public PreviewPlayer {
  public:
    // Decodes the file's header at once (throws SoundError naming the path)
    // and joins the mixer stopped at 0.
    Mp3Preview(Mixer& mixer, const std::string& path);
    // Leaves the mixer first, so the preview falls silent at once.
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

  private:
    // What the mixer pulls; every field is shared with render() under the
    // mixer's lock.
    class Source final : public MixerSource {
      public:
        explicit Source(const std::string& path, int rate) : decoder(path, rate) {}
        std::size_t render(float* stereo, std::size_t frames) noexcept override;
        // Places the decoder at a frame and forgets what was read ahead.
        void moveTo(std::size_t frame) noexcept;

        Mp3Decoder decoder;
        bool running = false;
        double rate = 1.0;
        double position = 0.0;  // frames of the file, fraction included

      private:
        std::size_t copy(float* stereo, std::size_t frames) noexcept;
        std::size_t interpolate(float* stereo, std::size_t frames) noexcept;
        bool pull(float* frame) noexcept;

        static constexpr std::size_t kBlockFrames = 256;
        std::array<float, 2 * kBlockFrames> block_{};
        std::size_t blockFill_ = 0;
        std::size_t blockRead_ = 0;
        // The two frames around the position while the rate is not 1.
        std::array<float, 2> before_{};
        std::array<float, 2> after_{};
        bool primed_ = false;
    };

    Mixer& mixer_;
    Source source_;
};

}  // namespace platform
