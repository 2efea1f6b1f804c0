// Sound buffers with DirectSound semantics: volume in hundredths of a dB
// (0 loudest, -10000 silent; gain 10^(v/2000)), pan -10000..10000 (the
// opposite channel attenuated by |pan| hundredths of a dB), frequency in Hz,
// position in bytes of the 22050 Hz 16-bit stereo format (4 bytes a frame).
// play() on a playing buffer does not restart it; a finished one-shot
// restarts from 0; stop() keeps the position; destroying a buffer silences it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/api/preview.h"

namespace platform {

// A sound file that cannot be loaded or a device that cannot be opened; the
// message names the path or the device.
struct SoundError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    virtual void play(bool loop) = 0;
    virtual void stop() = 0;
    // Out-of-range values throw SoundError and change nothing: a wrong value is
    // reported rather than clamped, and the buffer keeps its last good setting.
    virtual void setVolume(int hundredthsDb) = 0;
    virtual void setPan(int pan) = 0;
    virtual void setFrequency(int hz) = 0;  // 0 restores the file's own rate
    virtual void setCurrentPosition(long bytes) = 0;
    virtual bool isPlaying() const = 0;
    virtual int volume() const = 0;
    virtual int pan() const = 0;
    virtual int frequency() const = 0;
    virtual long currentPosition() const = 0;
    virtual long lengthBytes() const = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // A new buffer from a WAV file (volume 0, pan 0, stopped). `slot` names
    // the program's sound slot for transcripts; -1 when there is none.
    // Throws SoundError naming the path for a missing, non-WAV or truncated file.
    virtual std::unique_ptr<SoundBuffer> createBufferFromFile(const std::string& path,
                                                              int slot = -1) = 0;
    // Throws SoundError saying why when the sound output could not be opened
    // (buffers are still made, and play unheard). A program asks where it
    // created its sound device, so that it can show its own message.
    virtual void checkOutput() const {}
    // A stopped MP3 preview player for a file (volume 0, balance 0, rate 1,
    // position 0). `channel` names the program's preview channel for
    // transcripts. Throws SoundError naming the path for a missing file or
    // one that holds no MP3 audio. Devices without previews always throw.
    virtual std::unique_ptr<PreviewPlayer> openPreview(const std::string& path, int channel = -1) {
        (void)channel;
        throw SoundError("no MP3 previews on this sound device: " + path);
    }
};

}  // namespace platform
