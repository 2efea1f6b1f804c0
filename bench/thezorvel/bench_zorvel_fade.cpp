// One 10 ms tick of the preview timer with both channels fading and sliding,
// on real MP3 players in a mixer (under 50 microseconds).
#include <benchmark/benchmark.h>

#include "platform/core/mixer.h"
#include "platform/core/mixer_sound_device.h"
#include "platform/sim/sim_reader_presence.h"
#include "tests/common/fakes.h"
#include "thezorvel/engine/preview_fader.h"

namespace {

using namespace thezorvel;

// Times a single fader tick against stubs for the reader, keys, window and canvas, while the sound
// device and mixer are the real ones. Setup fills a one-entry store, opens the silent MP3 on both
// channels and tells the fader its window is shown. Each iteration then rewrites the fade state
// with the clock paused and times one tick, so every measurement starts from the same levels and
// pans.
class NoReader final : public platform::ScreenReader {
  public:
    void say(const std::string&, const std::string&, bool) override {}
    void silence() override {}
    bool ready() const override { return false; }
};

class NoKeys final : public platform::KeySynth {
  public:
    bool sendChord(const std::initializer_list<int>&) override { return false; }
};

class ActiveWindow final : public platform::WindowServices {
  public:
    void setCaption(const std::string& text) override { caption_ = text; }
    std::string caption() const override { return caption_; }
    bool isActive() const override { return true; }
    void minimize() override {}

  private:
    std::string caption_;
};

class NoCanvas final : public TextCanvas {
  public:
    double drawingWidth() const override { return 751; }
    void showLines(const std::vector<DrawnLine>&) override {}
};

void BM_FadeTickBothChannels(benchmark::State& state) {
    platform::Mixer mixer;
    platform::MixerSoundDevice device(mixer);
    testing_fakes::StillEventLoop loop;
    platform::Scheduler scheduler(loop);
    testing_fakes::RecordingVoices voices;
    voices.fail = true;
    NoReader reader;
    platform::SimReaderPresence presence;
    NoKeys keys;
    ActiveWindow window;
    NoCanvas canvas;
    ErrorLog log("/dev/null");
    // Locals are destroyed in reverse order, so the speech output and the fader below it go away
    // before the scheduler, stubs and log handed to them. Keep these declarations in this order.
    SpeechOutput speech({scheduler, voices, reader, presence, keys, window, canvas, log});
    EntryStore store;
    store.setEntry(1, Entry{"Racer", "/games/racer", "", ZORVEL_BLANK_MP3, "", 1, 1, 0});
    store.entrycount = 1;
    store.selected = 1;
    PreviewChannels previews(device, "/nonexistent");
    PreviewFader fader({store, previews, speech, window, [] { return false; }});
    // Both channels need an open player before timing starts; if either open fails, the run ends
    // with an error instead of reporting a tick that had less to do.
    if (!previews.mp3open(0, ZORVEL_BLANK_MP3, 0) || !previews.mp3open(1, ZORVEL_BLANK_MP3, 0)) {
        state.SkipWithError("the silent MP3 was not built");
        return;
    }
    fader.setWindowShown();
    for (auto _ : state) {
        state.PauseTiming();
        // A reference to the fader's own state, so the assignments below are what the next tick
        // reads.
        FadeState& fade = fader.state();
        fade.channel = 0;
        fade.fadeinchannel = 0;
        fade.fadeinlevel = 30;
        fade.fadeoutchannel = 1;
        fade.fadeoutlevel = 70;
        fade.pannow = {-3000, 0};
        // Both slides have distance left: channel 0 goes from -3000 to 0 and channel 1 from 0 to
        // -5000. The levels 30 and 70 likewise start both fades partway.
        fade.pantarget = {0, -5000};
        fade.fading = 1;
        state.ResumeTiming();
        fader.Timer1_Timer();
    }
}
BENCHMARK(BM_FadeTickBothChannels)->Unit(benchmark::kMicrosecond);

}  // namespace
