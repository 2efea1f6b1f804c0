// A game on a virtual clock with a sound device that logs every call, a
// pointer whose placements are delivered as the desktop would deliver them,
// and a helper that draws strokes as move events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ombrisa/engine/game.h"
#include "tests/common/fakes.h"

namespace ombrisa_test {

// Remembers the latest placement; the stroke driver delivers its move event.
class WarpPointer : public testing_fakes::FakePointer {
  public:
    bool warped = false;
    int warps = 0;
    void setPosition(int x, int y) override {
        FakePointer::setPosition(x, y);
        warped = true;
        ++warps;
    }
};

class FakeWindow : public ombrisa::GameWindow {
  public:
    ombrisa::ScreenRect rect{0, 0, 1024, 768};
    int clears = 0;
    ombrisa::ScreenRect outerRect() const override { return rect; }
    void clearDrawing() override { ++clears; }
    void drawCircle(double, double, double) override {}
};

// A game whose program folder is a fresh temporary folder.
class GameTest : public ::testing::Test {
  protected:
    GameTest();
    ~GameTest() override;

    ombrisa::Game& g() { return *game; }
    std::string file(const std::string& name) const { return folder + "/" + name; }
    // Every sound call since the last clearSounds(), as "TIME SLOT op", with
    // the folder of the game's recordings dropped from file names.
    std::vector<std::string> sounds() const;
    // Only the entries that contain `part`.
    std::vector<std::string> soundsWith(const std::string& part) const;
    void clearSounds() { device.log.clear(); }

    // Advances the virtual clock by whole ticks, firing Timer1 on its own.
    void runTicks(int ticks) { loop.runUntil(loop.now + ticks * ombrisa::kTickMs); }

    // A level running at a difficulty, set up without newgame's wait.
    void playLevel(int level, int difficulty = 1, const std::string& mission = "ABA");

    // Strokes: a press, move events pushing the pointer (several per tick),
    // and a release.
    void press() { g().Form_MouseDown(1, 0, 0, 0); }
    void release() { g().Form_MouseUp(1, 0, 0, 0); }
    void push(double dx, double dy);
    // `ticks` ticks, each with `events` move events of (dx, dy).
    void drag(double dx, double dy, int ticks, int events = 2);
    // Sets the two digit strings and releases, as a finished stroke would.
    void cast(const std::string& straight, const std::string& diag);

    testing_fakes::FakeEventLoop loop;
    platform::Scheduler scheduler{loop};
    testing_fakes::FakeSoundDevice device;
    WarpPointer pointer;
    FakeWindow window;
    testing_fakes::RecordingVoices voices;
    platform::Random random{1};
    std::vector<std::string> problems;  // logged
    std::vector<std::string> told;      // shown to the player
    std::string folder;
    std::unique_ptr<ombrisa::Game> game;
    double pointerX = 512, pointerY = 384;
};

}  // namespace ombrisa_test
