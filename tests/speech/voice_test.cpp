// The espeak-ng voice rendered offline through the mixer: a sentence is
// heard, a higher rate is shorter, volume 50 is quieter, purge cuts it off,
// and synchronous speech returns once the sentence has left the mixer.
#include <espeak-ng/espeak_ng.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/core/mixer.h"
#include "platform/real/espeak_engine.h"
#include "platform/real/espeak_voice.h"
#include "tests/support/child_process.h"

namespace {

using platform::Voice;
using platform::VoiceError;

constexpr const char* kSentence = "The quick brown fox jumps over the lazy dog.";
// Frames in one render() call. A block holds two samples a frame, left and right in turn, so
// buffers are 128 floats.
constexpr std::size_t kBlock = 64;

bool silent(const float* samples, std::size_t count) {
    return std::all_of(samples, samples + count, [](float s) { return std::fabs(s) < 1e-4f; });
}

// What the mixer gave out while a voice spoke: its left channel, from the
// first sound to the last.
struct Heard {
    int rate = platform::kBufferRate;
    std::vector<float> samples;
    double seconds() const { return samples.size() / double(rate); }
    double rms() const {
        double sum = 0;
        // Summed as double, since a sentence adds up many thousands of small squares.
        for (float s : samples) sum += double(s) * s;
        return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
    }
};

// Lets the synthesiser finish: an offline render would outrun it (by far on
// a loaded machine) and hear gaps or nothing.
void waitUntilSynthesised(Voice& voice) {
    auto& espeak = dynamic_cast<platform::EspeakVoice&>(voice);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // After five seconds the wait just ends: a stuck synthesiser then shows up in what the test
    // measures, not as a test that hangs here.
    while (!espeak.synthesised() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Renders until the voice has finished.
Heard listenTo(platform::Mixer& mixer, Voice& voice) {
    waitUntilSynthesised(voice);
    Heard heard;
    heard.rate = mixer.rate();
    std::vector<float> block(2 * kBlock);
    std::size_t lastSound = 0;
    // Rendering is what moves the voice on: no other thread renders this mixer, so the loop itself
    // brings the sentence to its end.
    while (voice.isSpeaking()) {
        mixer.render(block.data(), kBlock);
        for (std::size_t i = 0; i < kBlock; ++i) heard.samples.push_back(block[2 * i]);
        // Judged on both channels and a block at a time, so the end of the sound is known to
        // within 64 frames.
        if (!silent(block.data(), block.size())) lastSound = heard.samples.size();
    }
    // Drops the silence after the last sounding block. A voice that made no sound leaves no
    // samples at all, which the tests of volume 0 and of control characters rely on.
    heard.samples.resize(lastSound);
    return heard;
}

class VoiceTest : public ::testing::Test {
  protected:
    // Declared before the factory that is given it: members are built in this order and destroyed
    // in reverse, so the mixer outlives the factory.
    platform::Mixer mixer{platform::kBufferRate};
    platform::EspeakVoiceFactory factory{mixer, platform::EspeakOptions{{}, "en-us", 300}};

    Heard listen(Voice& voice) { return listenTo(mixer, voice); }

    // Each call takes a new voice, so no rate, volume or queued text carries over from one
    // measurement to the next.
    Heard say(const std::string& text, int rate = 0, int volume = 100) {
        auto voice = factory.createVoice();
        voice->setRate(rate);
        voice->setVolume(volume);
        voice->speak(text, platform::SpeakAsync);
        return listen(*voice);
    }
};

TEST_F(VoiceTest, ASentenceIsHeard) {
    auto voice = factory.createVoice();
    voice->speak(kSentence, platform::SpeakAsync | platform::SpeakPurgeBeforeSpeak);
    EXPECT_TRUE(voice->isSpeaking());
    const Heard heard = listen(*voice);
    EXPECT_FALSE(voice->isSpeaking());
    // Nine words at the 175 a minute of rate 0 (see the table below) come to about 3.1 s, well
    // inside these bounds.
    EXPECT_GT(heard.seconds(), 1.5);
    EXPECT_LT(heard.seconds(), 4.0);
    EXPECT_GT(heard.rms(), 0.02);
}

TEST_F(VoiceTest, HigherRateIsShorter) {
    const char* sentence = "The quick brown fox.";
    const double normal = say(sentence, 0).seconds();
    const double faster = say(sentence, 5).seconds();
    const double fastest = say(sentence, 10).seconds();
    const double slowest = say(sentence, -10).seconds();
    // The bounds are looser than the table of speeds: rate 10 is 525 words a minute against 175, a
    // third of the time, and rate -10 is 80, about 2.2 times as long.
    EXPECT_LT(faster, normal * 0.85);
    EXPECT_LT(fastest, normal * 0.5);
    EXPECT_GT(slowest, normal * 1.6);
}

TEST_F(VoiceTest, VolumeFiftyIsHalfAsLoud) {
    const double full = say(kSentence, 0, 100).rms();
    const double half = say(kSentence, 0, 50).rms();
    // RMS grows in step with the samples, not with their squares: halving every sample halves it.
    EXPECT_NEAR(half / full, 0.5, 0.05);
    // At volume 0 the voice still runs to its end, or listenTo() would not return, but no block
    // counts as sound.
    EXPECT_EQ(say(kSentence, 0, 0).samples.size(), 0u);
}

TEST_F(VoiceTest, PurgeCutsTheSentenceOffAtOnce) {
    auto voice = factory.createVoice();
    voice->speak(kSentence, platform::SpeakAsync);
    waitUntilSynthesised(*voice);
    std::vector<float> block(2 * kBlock);
    int sounding = 0;
    // Forty sounding blocks are 2560 frames, enough to be in the middle of the sentence. The cap
    // of 20000 blocks makes a mute voice fail the check below instead of looping for ever.
    for (int i = 0; i < 20000 && sounding < 40; ++i) {
        mixer.render(block.data(), kBlock);
        if (!silent(block.data(), block.size())) ++sounding;
    }
    ASSERT_EQ(sounding, 40);
    // The empty text gives nothing new to say, so this call is purely the purge.
    voice->speak("", platform::SpeakAsync | platform::SpeakPurgeBeforeSpeak);
    EXPECT_FALSE(voice->isSpeaking());
    for (int i = 0; i < 100; ++i) {
        mixer.render(block.data(), kBlock);
        // Checked from the very first block after the purge: no tail of the old sentence may come
        // out.
        ASSERT_TRUE(silent(block.data(), block.size())) << "block " << i;
    }
}

TEST_F(VoiceTest, OnlyTheLastOfTwoPurgingSentencesIsHeard) {
    const double alone = say("Main menu.").seconds();
    auto voice = factory.createVoice();
    voice->speak(kSentence, platform::SpeakAsync | platform::SpeakPurgeBeforeSpeak);
    voice->speak("Main menu.", platform::SpeakAsync | platform::SpeakPurgeBeforeSpeak);
    // Any part of the long sentence left in the mixer would make this longer than the short one
    // alone.
    EXPECT_NEAR(listen(*voice).seconds(), alone, 0.05);
}

TEST_F(VoiceTest, SentencesWithoutPurgeQueue) {
    const double one = say("Main menu.").seconds();
    auto voice = factory.createVoice();
    voice->speak("Main menu.", platform::SpeakAsync);
    voice->speak("Main menu.", platform::SpeakAsync);
    // Two sentences in full would be about 2.0 times one. Had the second replaced the first it
    // would be about 1.0, so 1.8 tells them apart with some slack.
    EXPECT_GT(listen(*voice).seconds(), 1.8 * one);
}

TEST_F(VoiceTest, PurgingOneVoiceLeavesAnotherSpeaking) {
    auto first = factory.createVoice();
    auto second = factory.createVoice();
    first->speak(kSentence, platform::SpeakAsync);
    second->speak(kSentence, platform::SpeakAsync);
    first->speak("", platform::SpeakAsync | platform::SpeakPurgeBeforeSpeak);
    EXPECT_FALSE(first->isSpeaking());
    // Both voices share one mixer, so the purge has to pick out the first one's sound. The bound
    // is that of a whole sentence in ASentenceIsHeard.
    EXPECT_GT(listen(*second).seconds(), 1.5);
}

// A device thread renders in real time while the caller speaks synchronously.
TEST_F(VoiceTest, SyncSpeechReturnsWhenTheSentenceHasBeenHeard) {
    // Measured before the device thread starts: say() renders the mixer itself, and two renderers
    // would take blocks from each other.
    const double whole = say("For this map.").seconds();
    std::atomic<bool> running{true};
    std::atomic<std::size_t> soundFrames{0};
    std::thread device([&] {
        std::vector<float> block(2 * kBlock);
        while (running) {
            mixer.render(block.data(), kBlock);
            // Counts only sounding blocks, so the silence before and after the sentence does not
            // pass for speech.
            if (!silent(block.data(), block.size())) soundFrames += kBlock;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    auto voice = factory.createVoice();
    voice->setRate(-2);
    voice->setVolume(75);
    voice->speak("For this map.", platform::SpeakSync);
    // Read before the device is stopped, so it holds what had been heard around the moment speak()
    // returned, not what came out later.
    const std::size_t heardWhenReturned = soundFrames;
    running = false;
    device.join();
    EXPECT_FALSE(voice->isSpeaking());
    // Rate -2 is 150 words a minute against the 175 of `whole`, so the sentence takes about 1.17
    // times as long. Nine tenths of `whole` leaves room for silent blocks within it.
    EXPECT_GT(heardWhenReturned / double(platform::kBufferRate), whole * 0.9);
}

TEST_F(VoiceTest, SyncSpeechWithoutAudioOutputGivesUp) {
    auto voice = factory.createVoice();
    const auto start = std::chrono::steady_clock::now();
    voice->speak("Nobody renders this.", platform::SpeakSync);
    // With no render() running the sentence cannot leave the mixer, so speak() has to end the wait
    // by itself, and leave the voice no longer speaking.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(voice->isSpeaking());
}

TEST_F(VoiceTest, OutOfRangeSettingsAreRefused) {
    auto voice = factory.createVoice();
    voice->setRate(3);
    voice->setVolume(75);
    EXPECT_THROW(voice->setRate(11), VoiceError);
    EXPECT_THROW(voice->setRate(-11), VoiceError);
    EXPECT_THROW(voice->setVolume(101), VoiceError);
    EXPECT_THROW(voice->setVolume(-1), VoiceError);
    // A refused value changes nothing: the 3 and 75 set before the four throws are still in force.
    EXPECT_EQ(voice->rate(), 3);
    EXPECT_EQ(voice->volume(), 75);
}

TEST_F(VoiceTest, ControlCharactersAreNotSpoken) {
    const double plain = say("Main menu.").seconds();
    // The space after \x02 also ends the escape: a hex escape takes in every hex digit that
    // follows it.
    EXPECT_NEAR(say("Main\x01\x02 menu.\x07").seconds(), plain, 0.03);
    // A text with nothing to speak must still finish, or listenTo() would wait for it without end.
    EXPECT_EQ(say("\x01\x02\r\n\t").samples.size(), 0u);
}

TEST_F(VoiceTest, AMixerAtAnotherRateHearsTheSameSentence) {
    const Heard here = say("Main menu.");
    platform::Mixer fast(48000);
    platform::EspeakVoiceFactory voices(fast);
    auto voice = voices.createVoice();
    voice->speak("Main menu.", platform::SpeakAsync);
    // Heard takes its rate from the mixer, so the lengths compare in seconds: 0.5 s is 24000
    // samples here.
    const Heard there = listenTo(fast, *voice);
    // espeak-ng varies a sentence's length by a few ms from one call to the next.
    EXPECT_NEAR(there.seconds(), here.seconds(), 0.03);
    EXPECT_NEAR(there.rms(), here.rms(), 0.1 * here.rms());
}

TEST(VoiceRate, WordsPerMinuteFollowsTheWrittenTable) {
    const int table[] = {80, 94, 109, 128, 150, 175, 218, 272, 338, 421, 525};
    for (int rate = -10; rate <= 10; rate += 2) {
        // Even rates only, one table entry each: -10 is entry 0, 0 is entry 5 (175) and 10 is
        // entry 10 (525).
        EXPECT_EQ(platform::wordsPerMinute(rate), table[(rate + 10) / 2]) << rate;
    }
}

// The installed voice data, where espeak-ng finds it by itself.
std::filesystem::path installedVoiceData() {
    // Has to come before espeak_Info(), which reports the path settled here.
    espeak_ng_InitializePath(nullptr);
    const char* data = nullptr;
    espeak_Info(&data);
    return data ? std::filesystem::path(data) : std::filesystem::path();
}

// A copy of the installed voice data (as links) without the named files.
void linkVoiceDataWithout(const std::filesystem::path& into,
                          const std::vector<std::string>& leftOut) {
    const std::filesystem::path installed = installedVoiceData();
    for (const auto& entry : std::filesystem::directory_iterator(installed)) {
        const std::string name = entry.path().filename();
        // Only names at the top level are compared; a folder is linked whole, with everything in
        // it.
        if (std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end()) continue;
        std::filesystem::create_symlink(entry.path(), into / name);
    }
}

// Runs in a fresh process: the synthesiser starts once per process. Without
// its dictionary espeak-ng starts and takes the voice, then speaks silence.
TEST(VoiceFactoryDeathTest, VoiceDataThatCannotSpeakThrowsVoiceError) {
    // This style runs the test binary anew for the child instead of only forking, so a synthesiser
    // started by earlier tests is not carried into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        std::vector<std::string> leftOut;  // empty: no data at all
        const char* why;
    } cases[] = {
        {"no data", {}, "cannot start"},
        {"no English dictionary", {"en_dict"}, "makes no sound: its voice data is incomplete"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                int outcome = 1;
                {
                    testsupport::TempDir data;
                    const std::filesystem::path folder = data.file("espeak-ng-data");
                    std::filesystem::create_directory(folder);
                    if (!c.leftOut.empty()) linkVoiceDataWithout(folder, c.leftOut);
                    platform::Mixer mixer;
                    platform::EspeakVoiceFactory factory(mixer,
                                                         platform::EspeakOptions{data.path()});
                    try {
                        // The exit code tells the cases apart: 1 when nothing is thrown, 2 for a
                        // VoiceError with another reason, 0 for the expected one.
                        factory.createVoice();
                    } catch (const VoiceError& error) {
                        outcome =
                            std::string(error.what()).find(c.why) != std::string::npos ? 0 : 2;
                    }
                }
                std::_Exit(outcome);
            },
            ::testing::ExitedWithCode(0), "")
            << c.name;
    }
}

}  // namespace
