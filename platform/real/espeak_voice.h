// The built-in voice: espeak-ng speaking into our mixer, one mixer source per
// voice, so rate, volume, purge and synchronous speech act on each voice alone,
// as platform/api/voice.h says, and tests can listen to it offline.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/api/voice.h"
#include "platform/core/mixer.h"

namespace platform {

struct EspeakOptions {
    // The folder holding espeak-ng-data; empty: the installed voice data.
    std::string dataPath;
    // An espeak-ng voice; English when this one is missing.
    std::string voiceName = "en-us";
    // Synchronous speech gives up when the mixer has taken nothing for this
    // long (no audio device running) rather than freezing the program.
    int stallMs = 2000;
};

class EspeakEngine;
struct VoiceChannel;

class EspeakVoice final : public Voice {
  public:
    EspeakVoice(EspeakEngine& engine, Mixer& mixer, int stallMs);
    // Leaves the mixer at once, silencing whatever it still had to say.
    ~EspeakVoice() override;

    void speak(const std::string& text, int flags) override;
    void setRate(int rate) override;
    int rate() const override { return rate_; }
    void setVolume(int volume) override;
    int volume() const override { return volume_; }
    bool isSpeaking() const override;

    // Every sentence spoken so far is synthesised (or purged): what is left
    // is in the mixer's hands.
    bool synthesised() const;

  private:
    void purge();
    bool heard(std::uint64_t sentence) const;
    void waitUntilHeard(std::uint64_t sentence);

    EspeakEngine& engine_;
    std::shared_ptr<VoiceChannel> channel_;
    const std::chrono::milliseconds stall_;
    std::uint64_t spoken_ = 0;      // sentences handed to the engine
    std::uint64_t purgedUpTo_ = 0;  // the last of them a purge cut off
    int rate_ = 0;
    int volume_ = kMaxVolume;
};

class EspeakVoiceFactory final : public VoiceFactory {
  public:
    // Voices speak into `mixer`, which must outlive them. The first voice
    // made in the process starts the synthesiser with these options' data
    // path and voice; later ones share it.
    explicit EspeakVoiceFactory(Mixer& mixer, EspeakOptions options = {});

    // Throws VoiceError when espeak-ng finds no voice data, or data with
    // which it speaks nothing.
    std::unique_ptr<Voice> createVoice() override;

  private:
    Mixer& mixer_;
    EspeakOptions options_;
};

}  // namespace platform
