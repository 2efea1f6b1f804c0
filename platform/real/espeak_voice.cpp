/*
 * Gives each voice its own channel on the shared synthesiser and works out from counters what has
 * been said. speak() numbers a sentence and queues it with the current generation, rate and
 * volume; unless asked to be asynchronous, it then waits for the mixer to play it. Progress is
 * read by comparing sentence numbers and sample positions in the channel, which the synthesis
 * thread updates. The voice's own counters are plain integers, so its methods must not run on
 * several threads at once.
 */
#include "platform/real/espeak_voice.h"

#include <chrono>
#include <cstdint>

#include "platform/core/plain_text.h"
#include "platform/real/espeak_engine.h"

namespace platform {

namespace {

constexpr int kWaitSliceMs = 50;

// Both ends are allowed. The setters call this before they assign, so a refused value leaves the
// old one in force.
void checkRange(const char* what, int value, int low, int high) {
    if (value < low || value > high) {
        throw VoiceError(std::string("voice ") + what + " " + std::to_string(value) +
                         " is outside " + std::to_string(low) + ".." + std::to_string(high));
    }
}

bool blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

EspeakVoice::EspeakVoice(EspeakEngine& engine, Mixer& mixer, int stallMs)
    : engine_(engine),
      channel_(std::make_shared<VoiceChannel>(mixer, engine.sampleRate())),
      stall_(stallMs) {}

EspeakVoice::~EspeakVoice() {
    // Queued sentences may still share the channel, so it can outlive the voice; detaching does
    // not wait for them.
    channel_->stream.detach();
}

void EspeakVoice::speak(const std::string& text, int flags) {
    // Comes before the text is looked at, so a blank text with this flag just silences the voice.
    // It also has to precede reading the generation below, or the new sentence would count as
    // purged.
    if (flags & SpeakPurgeBeforeSpeak) purge();
    std::string plain = plainSpeechText(text);
    if (blank(plain)) return;
    // Blank texts take no number, since the engine would never count them off.
    const std::uint64_t sentence = ++spoken_;
    // Rate and volume are fixed here; later changes affect only later sentences. Half of
    // kMaxVolume gives a gain of 0.5.
    engine_.speak(Sentence{channel_, sentence, channel_->stream.generation(), std::move(plain),
                           wordsPerMinute(rate_), static_cast<float>(volume_) / kMaxVolume});
    if (!(flags & SpeakAsync)) waitUntilHeard(sentence);
}

void EspeakVoice::setRate(int rate) {
    checkRange("rate", rate, kMinRate, kMaxRate);
    rate_ = rate;
}

void EspeakVoice::setVolume(int volume) {
    checkRange("volume", volume, 0, kMaxVolume);
    volume_ = volume;
}

// With three sentences spoken and then purged this is true at once, even if finished is still 1; a
// fourth makes it wait for finished to reach 4.
bool EspeakVoice::synthesised() const {
    return spoken_ <= purgedUpTo_ || channel_->finished.load() >= spoken_;
}

bool EspeakVoice::isSpeaking() const {
    const SpeechStream& stream = channel_->stream;
    return !synthesised() || stream.heardPosition() < stream.writtenPosition();
}

void EspeakVoice::purge() {
    channel_->stream.purge();
    purgedUpTo_ = spoken_;
}

bool EspeakVoice::heard(std::uint64_t sentence) const {
    // Read before finishedEnd, the reverse of the order in which the synthesis thread stores them.
    if (channel_->finished.load(std::memory_order_acquire) < sentence) return false;
    return channel_->stream.heardPosition() >=
           channel_->finishedEnd.load(std::memory_order_acquire);
}

// Blocks (dispatching nothing) until the sentence's last sample has left the
// mixer, or the mixer has stalled.
void EspeakVoice::waitUntilHeard(std::uint64_t sentence) {
    SpeechStream& stream = channel_->stream;
    auto lastChange = std::chrono::steady_clock::now();
    std::uint64_t seenHeard = stream.heardPosition();
    std::uint64_t seenFinished = channel_->finished.load();
    while (!heard(sentence)) {
        stream.waitForProgress(kWaitSliceMs);
        const std::uint64_t nowHeard = stream.heardPosition();
        const std::uint64_t nowFinished = channel_->finished.load();
        const auto now = std::chrono::steady_clock::now();
        // Either counter moving restarts the stall clock, so a long sentence is not cut off while
        // it is still being played.
        if (nowHeard != seenHeard || nowFinished != seenFinished) {
            seenHeard = nowHeard;
            seenFinished = nowFinished;
            lastChange = now;
        } else if (now - lastChange > stall_) {
            // Drops the rest, so that a sentence given up on does not sound after speak() has
            // returned.
            purge();
            return;
        }
    }
}

EspeakVoiceFactory::EspeakVoiceFactory(Mixer& mixer, EspeakOptions options)
    : mixer_(mixer), options_(std::move(options)) {}

std::unique_ptr<Voice> EspeakVoiceFactory::createVoice() {
    // The first call blocks until the synthesiser has started and passed its test word.
    EspeakEngine& engine = EspeakEngine::instance(options_.dataPath, options_.voiceName);
    return std::make_unique<EspeakVoice>(engine, mixer_, options_.stallMs);
}

}  // namespace platform
