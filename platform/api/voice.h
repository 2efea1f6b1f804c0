// A text-to-speech voice as the programs drive it: speak asynchronously,
// purging earlier speech, or synchronously; rate -10..10 and volume 0..100
// take effect on the next sentence.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

struct VoiceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum SpeakFlags : int {
    SpeakSync = 0,
    SpeakAsync = 1,
    SpeakPurgeBeforeSpeak = 2,
};

class Voice {
  public:
    static constexpr int kMinRate = -10;
    static constexpr int kMaxRate = 10;
    static constexpr int kMaxVolume = 100;

    virtual ~Voice() = default;
    // Text is plain: no markup is interpreted and control characters are
    // dropped. Without SpeakPurgeBeforeSpeak the text queues behind this
    // voice's earlier speech. Synchronous speech returns when the sentence has
    // been heard and dispatches no events meanwhile. Empty text with purge
    // silences.
    virtual void speak(const std::string& text, int flags) = 0;
    // Out-of-range values throw VoiceError and change nothing: a wrong value is
    // reported rather than clamped, and the voice keeps its last good setting.
    virtual void setRate(int rate) = 0;  // kMinRate..kMaxRate, 0 the voice's normal pace
    virtual int rate() const = 0;
    virtual void setVolume(int volume) = 0;  // 0..kMaxVolume, linear
    virtual int volume() const = 0;
    virtual bool isSpeaking() const = 0;
};

class VoiceFactory {
  public:
    virtual ~VoiceFactory() = default;
    // A new voice at rate 0 and volume 100. Throws VoiceError when no voice
    // can be made (no voice data).
    virtual std::unique_ptr<Voice> createVoice() = 0;
};

}  // namespace platform
