// The two preview channels: the selected entry's MP3 plays on one while the
// previous one fades out on the other. Each channel holds at most one player;
// every operation on a channel without one fails harmlessly (false).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/api/preview.h"
#include "platform/api/sound.h"

namespace thezorvel {

inline constexpr int kPreviewChannels = 2;
inline constexpr int kPreviewFloor = -5000;  // level 0, in hundredths of a dB

// The volume of preview level L (0 to 100): 50 L - 5000 hundredths of a dB.
int previewVolume(double level);

class PreviewChannels {
  public:
    PreviewChannels(platform::SoundDevice& device, std::string programFolder);

    // Opens an MP3 on a channel at level `volume` and starts it. A path not
    // ending in ".mp3" (any case) is refused and the channel keeps its
    // player; a missing file is looked for under the program folder and
    // otherwise replaced by the silent sounds/menu/blank.mp3. A file that
    // cannot be played releases the channel. True when the preview runs.
    bool mp3open(int channel, const std::string& file, double volume);
    bool mp3run(int channel);
    // Stops and rewinds, so the next run starts from the beginning.
    bool mp3stop(int channel);
    // `v` in hundredths of a dB, held to -5000..0.
    bool mp3volume(int channel, int v);
    // Rewinds a preview that has reached its end; it keeps running, so it
    // plays again from the start.
    bool mp3loopcheck(int channel);
    bool mp3play(int z) { return mp3run(z); }
    void MP3load(int z, const std::string& tempm, double tempvol) { mp3open(z, tempm, tempvol); }

    // The fades' direct settings, without the clamp of mp3volume.
    bool setVolume(int channel, int hundredthsDb);
    bool setBalance(int channel, int balance);
    std::optional<int> volume(int channel) const;

    platform::PreviewPlayer* player(int channel) const;
    std::string silentFile() const;

  private:
    template <typename Operation>
    bool onPlayer(int channel, Operation&& operation);

    platform::SoundDevice& device_;
    std::string folder_;
    std::array<std::unique_ptr<platform::PreviewPlayer>, kPreviewChannels> players_;
};

}  // namespace thezorvel
