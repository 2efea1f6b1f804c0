// An MP3 preview player for one file: run, stop, volume and balance in
// hundredths of a dB, the current position and the stop time in seconds, and
// the playback rate. Players come from the sound device
// (SoundDevice::openPreview) and play in its mixer.
#pragma once

namespace platform {

class PreviewPlayer {
  public:
    virtual ~PreviewPlayer() = default;

    // Plays from the current position; at the stop time it falls silent and
    // stays running, so setting the position back plays on from there.
    virtual void run() = 0;
    // Pauses at the current position.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    // -10000..0 (gain 10^(v/2000)); out of range throws SoundError.
    virtual void setVolume(int hundredthsDb) = 0;
    virtual int volume() const = 0;
    // -10000 (left) .. 10000 (right): the opposite side loses |balance|
    // hundredths of a dB; out of range throws SoundError.
    virtual void setBalance(int balance) = 0;
    virtual int balance() const = 0;

    // Seconds from the start of the file; positions past the stop time are
    // held at it. A negative position throws SoundError.
    virtual void setCurrentPosition(double seconds) = 0;
    virtual double currentPosition() const = 0;
    // The file's length in seconds.
    virtual double stopTime() const = 0;

    // 1.0 is the file's own pace; a rate outside 0.1..10 throws SoundError.
    virtual void setRate(double rate) = 0;
    virtual double rate() const = 0;
};

}  // namespace platform
