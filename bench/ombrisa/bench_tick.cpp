// The cost of one 50 ms game tick in the busiest state a level reaches: a full
// prize table counting down, the coach and the drain running, and a stroke
// being sampled and re-centred on every tick.
#include <benchmark/benchmark.h>

#include <memory>

#include "ombrisa/engine/game.h"
#include "tests/common/fakes.h"

namespace {

class StillPointer : public platform::Pointer {
  public:
    void setPosition(int, int) override {}
    platform::Point position() const override { return {}; }
    platform::Point screenSize() const override { return {1024, 768}; }
    void buttonEvent(platform::MouseButton, bool) override {}
};

class PlainWindow : public ombrisa::GameWindow {
  public:
    ombrisa::ScreenRect outerRect() const override { return {0, 0, 1024, 768}; }
    void clearDrawing() override {}
    void drawCircle(double, double, double) override {}
};

void BM_TickDuringALevel(benchmark::State& state) {
    testing_fakes::StillEventLoop loop;
    platform::Scheduler scheduler(loop);
    testing_fakes::SilentSoundDevice device;
    StillPointer pointer;
    PlainWindow window;
    testing_fakes::RecordingVoices voices;
    voices.fail = true;
    platform::Random random(1);
    ombrisa::Game game({scheduler, device, pointer, random, voices, window, "/bench", {}, {}});
    game.levels.level = 5;
    game.levels.difficulty = 3;
    ombrisa::applyLevelTable(game.levels);
    game.levels.mission = "ABC";
    for (int i = 0; i < ombrisa::PrizeTable::kEntries; ++i)
        game.newprize(game.sound2("coin1.wav"), -500, 0, 1e12);
    game.Form_MouseDown(1, 0, 0, 0);
    double x = 512;
    int tick = 0;
    for (auto _ : state) {
        game.levels.points = 1000;            // keeps the drain running
        game.Form_MouseMove(0, 0, 512, 384);  // the warp's own event
        x = (tick++ / 8) % 2 ? 472 : 552;     // left for eight ticks, then right
        game.Form_MouseMove(0, 0, x, 384);
        game.Timer1_Timer();
    }
    benchmark::DoNotOptimize(game.stroke.straightstroke);
}
BENCHMARK(BM_TickDuringALevel);

}  // namespace
