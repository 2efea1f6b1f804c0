/*
 * Turns queued sentences into float samples in each voice's stream, using one worker thread.
 * instance() starts that thread and blocks on a promise that brings back either the sample rate or
 * a VoiceError. After that speak() appends to a queue under the mutex, and run() takes sentences
 * off it and passes them to synthesise(). espeak-ng then calls onSamples() with pieces of audio,
 * which are scaled by the sentence's gain and written to its stream. Skipped or spoken, a sentence
 * ends by advancing its channel's finished count, which waiting voices compare with their own
 * numbers.
 */
#include "platform/real/espeak_engine.h"

#include <espeak-ng/espeak_ng.h>

#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/api/voice.h"

namespace platform {

namespace {

// Samples quieter than this at the start of a sentence are leading silence,
// dropped so that speech starts the moment it is asked for.
constexpr float kSilence = 16.0f / 32768.0f;

float sampleValue(short sample) {
    return static_cast<float>(sample) / 32768.0f;
}
// The limit itself counts as sound: a raw sample of 16 or -16 is audible, 15 is not.
bool audible(float value) {
    return std::fabs(value) >= kSilence;
}
// The audio espeak-ng buffers before each hand-over, in ms: small, so that
// the first sound of a sentence reaches the mixer early.
constexpr int kChunkMs = 10;

std::string statusMessage(espeak_ng_STATUS status) {
    char text[512] = {};
    espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
    return text;
}

// The sentence being synthesised, as the callback sees it.
struct Synthesis {
    // Borrowed from synthesise(), whose frame outlives every callback because the output mode is
    // synchronous.
    const Sentence* sentence = nullptr;
    // Stays true for the rest of the sentence, so pauses between words are kept.
    bool heardSound = false;
    std::vector<float> samples;
};

// Returning 0 lets espeak-ng go on and 1 makes it drop the rest of the sentence. The user data is
// the Synthesis that synthesise() passed in.
int onSamples(short* wav, int count, espeak_EVENT* events) {
    auto* synthesis = static_cast<Synthesis*>(events ? events->user_data : nullptr);
    if (!synthesis) return 0;
    const Sentence& sentence = *synthesis->sentence;
    SpeechStream& stream = sentence.channel->stream;
    // The purge flag, checked on every piece: the fastest way to stop.
    if (stream.generation() != sentence.generation) return 1;
    // espeak-ng passes a null wav to mark the end of synthesis.
    if (!wav || count <= 0) return 0;
    synthesis->samples.clear();
    for (int i = 0; i < count; ++i) {
        const float value = sampleValue(wav[i]);
        if (!synthesis->heardSound && !audible(value)) continue;
        synthesis->heardSound = true;
        synthesis->samples.push_back(value * sentence.gain);
    }
    // The generation goes along because a purge may come after the check above; a refused write
    // then ends the synthesis too.
    const bool current =
        stream.write(synthesis->samples.data(), synthesis->samples.size(), sentence.generation);
    return current ? 0 : 1;
}

// Counts the loud samples of the start-up word.
int onProbeSamples(short* wav, int count, espeak_EVENT* events) {
    auto* loud = static_cast<int*>(events ? events->user_data : nullptr);
    if (!loud || !wav) return 0;
    for (int i = 0; i < count; ++i) {
        if (audible(sampleValue(wav[i]))) ++*loud;
    }
    return 0;
}

// espeak-ng starts and takes the voice even when the voice's dictionary is
// missing, then speaks every sentence as silence: only speaking tells.
// Empty when a word was heard, else why not.
std::string whyNoSound() {
    int loud = 0;
    // The callback is one setting for the whole library. It has to be back on onSamples before a
    // real sentence is spoken, since each callback casts the user data to its own type.
    espeak_SetSynthCallback(onProbeSamples);
    const char word[] = "a";
    const espeak_ng_STATUS status = espeak_ng_Synthesize(word, sizeof word, 0, POS_CHARACTER, 0,
                                                         espeakCHARS_UTF8, nullptr, &loud);
    espeak_SetSynthCallback(onSamples);
    if (status != ENS_OK) return statusMessage(status);
    return loud > 0 ? "" : "its voice data is incomplete";
}

}  // namespace

// Both branches raise to a positive power, the lower one with a base below 1. Rate 5 gives 175 *
// 3^0.5 = 303; rate -5 gives 175 * (80/175)^0.5 = 118.
int wordsPerMinute(int rate) {
    const double steps = rate / 10.0;
    const double factor = rate >= 0 ? std::pow(3.0, steps) : std::pow(80.0 / 175.0, -steps);
    return static_cast<int>(std::lround(175.0 * factor));
}

// The mutex guards queue and stopping; espeak-ng itself needs no lock, as run() alone calls it.
struct EspeakEngine::Impl {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Sentence> queue;
    bool stopping = false;
    std::thread thread;

    // Synthesis thread: start espeak-ng, report, then speak until stopped.
    void run(std::string dataPath, std::string voiceName, std::promise<int> started) {
        espeak_ng_InitializePath(dataPath.empty() ? nullptr : dataPath.c_str());
        espeak_ng_ERROR_CONTEXT context = nullptr;
        espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        // Frees the details of a failed start; only the status is reported.
        espeak_ng_ClearErrorContext(&context);
        if (status == ENS_OK)
            status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kChunkMs, nullptr);
        if (status == ENS_OK) {
            espeak_SetSynthCallback(onSamples);
            status = espeak_ng_SetVoiceByName(voiceName.c_str());
            if (status != ENS_OK) status = espeak_ng_SetVoiceByName("en");
        }
        if (status != ENS_OK) {
            // Rethrown in the starting thread by rate.get(); this thread then ends and is joined
            // there.
            started.set_exception(std::make_exception_ptr(
                VoiceError("the speech synthesiser cannot start: " + statusMessage(status))));
            return;
        }
        // Needs the callback and the voice set first, and comes before the promise is kept, so
        // instance() never returns an engine that failed this test.
        const std::string silent = whyNoSound();
        if (!silent.empty()) {
            started.set_exception(std::make_exception_ptr(
                VoiceError("the speech synthesiser makes no sound: " + silent)));
            return;
        }
        started.set_value(espeak_ng_GetSampleRate());
        for (;;) {
            // Declared inside the loop so that its hold on the channel is dropped after each
            // sentence, not kept while the queue is empty.
            Sentence sentence;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return stopping || !queue.empty(); });
                // Stopping wins over a filled queue: sentences still waiting are not spoken.
                if (stopping) return;
                sentence = std::move(queue.front());
                queue.pop_front();
            }
            // Outside the lock, so speak() does not wait for a synthesis in progress.
            synthesise(sentence);
        }
    }

    static void synthesise(const Sentence& sentence) {
        VoiceChannel& channel = *sentence.channel;
        // A sentence purged while queued is not synthesised but is still counted off below, so the
        // numbering has no gaps.
        if (channel.stream.generation() == sentence.generation) {
            Synthesis synthesis;
            synthesis.sentence = &sentence;
            // The rate is global to espeak-ng and the previous sentence may have come from another
            // voice, so it is set each time.
            espeak_ng_SetParameter(espeakRATE, sentence.wordsPerMinute, 0);
            espeak_ng_Synthesize(sentence.text.c_str(), sentence.text.size() + 1, 0, POS_CHARACTER,
                                 0, espeakCHARS_UTF8, nullptr, &synthesis);
        }
        // The end is stored before the number: whoever reads the new number with acquire also sees
        // this end or a later one. The other way round, a waiter could pair the new number with
        // the previous sentence's end and return too early.
        channel.finishedEnd.store(channel.stream.writtenPosition(), std::memory_order_release);
        channel.finished.store(sentence.number, std::memory_order_release);
        channel.stream.notifyProgress();
    }
};

EspeakEngine::EspeakEngine(std::unique_ptr<Impl> impl, int sampleRate)
    : impl_(std::move(impl)), sampleRate_(sampleRate) {}

EspeakEngine::~EspeakEngine() {
    {
        // Set under the lock, or the thread could miss the wake-up between testing its condition
        // and going to sleep.
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    // The thread uses Impl's members, so it must end before impl_ is destroyed; a sentence already
    // in synthesis is finished first.
    impl_->thread.join();
}

EspeakEngine& EspeakEngine::instance(const std::string& dataPath, const std::string& voiceName) {
    static std::mutex startMutex;
    static std::unique_ptr<EspeakEngine> engine;
    // Held through the whole start, so threads asking at the same time wait and share one engine.
    std::lock_guard<std::mutex> lock(startMutex);
    if (engine) return *engine;
    auto impl = std::make_unique<Impl>();
    std::promise<int> started;
    std::future<int> rate = started.get_future();
    // The raw pointer stays valid when impl is moved into the engine below, as the Impl itself
    // does not move.
    impl->thread = std::thread(&Impl::run, impl.get(), dataPath, voiceName, std::move(started));
    try {
        const int sampleRate = rate.get();
        engine.reset(new EspeakEngine(std::move(impl), sampleRate));
    } catch (...) {
        // Destroying a thread that is still joinable would terminate the process.
        impl->thread.join();
        throw;
    }
    return *engine;
}

void EspeakEngine::speak(Sentence sentence) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->queue.push_back(std::move(sentence));
    }
    impl_->wake.notify_one();
}

}  // namespace platform
