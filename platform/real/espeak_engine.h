// The process's one espeak-ng synthesiser. espeak-ng is not thread-safe, so
// every call into it happens on one synthesis thread, which takes sentences
// from all voices in the order they were spoken. Once started the engine
// lives as long as the process: espeak-ng does not survive being shut down
// and started again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/real/speech_stream.h"

namespace platform {

// Words a minute for a voice rate -10..10: rate 0 is espeak-ng's normal
// 175; each step up multiplies by 3^(1/10), reaching three times as fast
// (525) at 10, the top of the scale; each step down multiplies by
// (80/175)^(1/10), reaching espeak-ng's slowest pace (80) at -10.
//   rate  -10 -8  -6  -4  -2   0   2   4   6   8   10
//   wpm    80  94 109 128 150 175 218 272 338 421 525
int wordsPerMinute(int rate);

// What a voice shares with the synthesis thread.
struct VoiceChannel {
    VoiceChannel(Mixer& mixer, int sampleRate) : stream(mixer, sampleRate) {}
    SpeechStream stream;
    // Sentences are numbered per voice from 1; the synthesis thread counts
    // them off and notes where the last one's samples end.
    std::atomic<std::uint64_t> finished{0};
    std::atomic<std::uint64_t> finishedEnd{0};
};

struct Sentence {
    std::shared_ptr<VoiceChannel> channel;
    std::uint64_t number = 0;
    std::uint64_t generation = 0;  // of channel->stream when spoken
    std::string text;              // plain UTF-8, not empty
    int wordsPerMinute = 175;
    float gain = 1.0f;
};

class EspeakEngine {
  public:
    // The running engine, started on first use from voice data under
    // `dataPath` (empty: where espeak-ng finds it) and the voice
    // `voiceName`; both are ignored once it runs. Throws VoiceError when
    // espeak-ng cannot start or speaks a first word as silence (voice data
    // incomplete); a later call tries again.
    static EspeakEngine& instance(const std::string& dataPath, const std::string& voiceName);

    int sampleRate() const { return sampleRate_; }
    // Queues a sentence for synthesis into its channel; returns at once.
    void speak(Sentence sentence);

    ~EspeakEngine();
    EspeakEngine(const EspeakEngine&) = delete;
    EspeakEngine& operator=(const EspeakEngine&) = delete;

  private:
    struct Impl;
    explicit EspeakEngine(std::unique_ptr<Impl> impl, int sampleRate);
    std::unique_ptr<Impl> impl_;
    int sampleRate_;
};

}  // namespace platform
