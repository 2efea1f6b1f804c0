/*
 * Creates voices that write each request to the shared transcript instead of producing sound. The
 * factory passes its transcript reference to every voice, so the transcript must outlive them all.
 * Settings are held per voice, and a new voice starts at rate 0 and full volume.
 */
#include "platform/sim/sim_voice.h"

#include <string>

#include "platform/core/plain_text.h"

namespace platform {

namespace {

// Both bounds are allowed: checkRange("volume", 6, 0, 5) throws "voice volume 6 is outside 0..5",
// while 5 passes.
void checkRange(const char* what, int value, int low, int high) {
    if (value < low || value > high) {
        throw VoiceError(std::string("voice ") + what + " " + std::to_string(value) +
                         " is outside " + std::to_string(low) + ".." + std::to_string(high));
    }
}

class SimVoice : public Voice {
  public:
    explicit SimVoice(Transcript& transcript) : transcript_(transcript) {}

    void speak(const std::string& text, int flags) override {
        std::string line = "voice speak " + Transcript::quote(plainSpeechText(text));
        // The flags are independent bits, so one line can end in "async purge".
        if (flags & SpeakAsync) line += " async";
        if (flags & SpeakPurgeBeforeSpeak) line += " purge";
        transcript_.event(line);
    }
    void setRate(int rate) override {
        // The check comes first, so a rejected rate leaves the old one in place and prints
        // nothing.
        checkRange("rate", rate, kMinRate, kMaxRate);
        rate_ = rate;
        transcript_.event("voice rate " + std::to_string(rate));
    }
    int rate() const override { return rate_; }
    void setVolume(int volume) override {
        checkRange("volume", volume, 0, kMaxVolume);
        volume_ = volume;
        transcript_.event("voice volume " + std::to_string(volume));
    }
    int volume() const override { return volume_; }
    bool isSpeaking() const override { return false; }

  private:
    Transcript& transcript_;
    int rate_ = 0;
    int volume_ = kMaxVolume;
};

}  // namespace

std::unique_ptr<Voice> SimVoiceFactory::createVoice() {
    if (missing_) throw VoiceError("no voice data installed");
    return std::make_unique<SimVoice>(transcript_);
}

}  // namespace platform
