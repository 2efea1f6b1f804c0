// The cost of resolving a busy tick, of a turn, and of a long jump back.
#include <benchmark/benchmark.h>

#include <memory>

#include "busy_world.h"

namespace {

using velloq::Game;

void BM_StuffcheckBusyTick(benchmark::State& state) {
    Game game;
    velloq::bench::buildBusyWorld(game);
    game.stuffcheck();  // the guards turn and aim once; later runs are the steady tick
    for (auto _ : state) {
        game.recheck();
        benchmark::DoNotOptimize(game.state().list1.rows.data());
    }
}
BENCHMARK(BM_StuffcheckBusyTick)->Unit(benchmark::kMicrosecond);

void BM_WaitAtTick998(benchmark::State& state) {
    Game game;
    velloq::bench::buildBusyWorld(game);
    const auto start = std::make_unique<velloq::State>(game.state());
    for (auto _ : state) {
        state.PauseTiming();
        game.state() = *start;
        state.ResumeTiming();
        game.wait();
    }
}
BENCHMARK(BM_WaitAtTick998)->Unit(benchmark::kMicrosecond);

void BM_JumpFrom998To0(benchmark::State& state) {
    Game game;
    velloq::bench::buildBusyWorld(game);
    const auto start = std::make_unique<velloq::State>(game.state());
    for (auto _ : state) {
        state.PauseTiming();
        game.state() = *start;
        state.ResumeTiming();
        if (!game.timejump("0")) state.SkipWithError("the jump was refused");
    }
}
BENCHMARK(BM_JumpFrom998To0)->Unit(benchmark::kMicrosecond);

}  // namespace
