// Small stand-ins for the platform in the common routines' tests: a sound
// device that logs every call, and an event loop on a virtual clock with
// scripted events.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/api/pointer.h"
#include "platform/api/process.h"
#include "platform/api/scheduler.h"
#include "platform/api/sound.h"

namespace testing_fakes {

// Every call as "SLOT op [value]"; loads as "SLOT load FILE".
class FakeSoundDevice : public platform::SoundDevice {
  public:
    std::vector<std::string> log;
    std::set<std::string> missing;  // files that fail to load
    long long* clock = nullptr;     // when set, entries start with "T "

    std::unique_ptr<platform::SoundBuffer> createBufferFromFile(const std::string& path,
                                                                int slot) override {
        if (missing.count(path)) throw platform::SoundError("cannot load " + path);
        record(slot, "load " + path);
        return std::make_unique<Buffer>(*this, slot);
    }

    void record(int slot, const std::string& what) {
        std::string entry = clock ? std::to_string(*clock) + " " : "";
        log.push_back(entry + std::to_string(slot) + " " + what);
    }

  private:
    class Buffer : public platform::SoundBuffer {
      public:
        Buffer(FakeSoundDevice& device, int slot) : device_(device), slot_(slot) {}
        void play(bool loop) override {
            playing_ = true;
            device_.record(slot_, loop ? "play loop" : "play once");
        }
        void stop() override {
            playing_ = false;
            device_.record(slot_, "stop");
        }
        void setVolume(int v) override {
            if (v < -10000 || v > 0) throw platform::SoundError("volume out of range");
            volume_ = v;
            device_.record(slot_, "volume " + std::to_string(v));
        }
        void setPan(int p) override {
            if (p < -10000 || p > 10000) throw platform::SoundError("pan out of range");
            pan_ = p;
            device_.record(slot_, "pan " + std::to_string(p));
        }
        void setFrequency(int hz) override { frequency_ = hz; }
        void setCurrentPosition(long bytes) override { position_ = bytes; }
        bool isPlaying() const override { return playing_; }
        int volume() const override { return volume_; }
        int pan() const override { return pan_; }
        int frequency() const override { return frequency_; }
        long currentPosition() const override { return position_; }
        long lengthBytes() const override { return 0; }

      private:
        FakeSoundDevice& device_;
        int slot_;
        bool playing_ = false;
        int volume_ = 0, pan_ = 0, frequency_ = 0;
        long position_ = 0;
    };
};

// A virtual clock: waiting jumps to the next timer or scripted event.
class FakeEventLoop : public platform::EventLoop {
  public:
    long long now = 0;
    std::multimap<long long, std::function<void()>> events;  // time -> handler
    platform::Scheduler* scheduler = nullptr;
    int dispatches = 0;
    bool quitCalled = false;
    long long quitAt = -1;

    long long nowMs() override { return now; }

    void dispatchPending() override {
        ++dispatches;
        while (!events.empty() && events.begin()->first <= now) {
            auto handler = std::move(events.begin()->second);
            events.erase(events.begin());
            scheduler->runHandler(handler);
        }
    }

    void waitUntil(long long deadlineMs) override {
        const long long nextEvent = events.empty() ? -1 : events.begin()->first;
        long long target = deadlineMs;
        if (nextEvent >= 0 && (target < 0 || nextEvent < target)) target = nextEvent;
        if (target < 0) throw std::logic_error("wait with nothing to wait for");
        if (target > now) now = target;
        dispatchPending();
    }

    void quit() override {
        quitCalled = true;
        quitAt = now;
    }

    // Runs everything due up to `untilMs`, then leaves the clock there.
    void runUntil(long long untilMs) {
        while (!scheduler->ended()) {
            long long next = scheduler->nextDueMs();
            if (!events.empty() && (next < 0 || events.begin()->first < next))
                next = events.begin()->first;
            if (next < 0 || next > untilMs) break;
            if (next > now) now = next;
            dispatchPending();
            scheduler->fireDueTimers();
        }
        now = untilMs;
    }
};

class FakePointer : public platform::Pointer {
  public:
    platform::Point at;
    std::vector<std::string> log;
    void setPosition(int x, int y) override {
        at = {x, y};
        log.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    platform::Point position() const override { return at; }
    platform::Point screenSize() const override { return {1024, 768}; }
    void buttonEvent(platform::MouseButton button, bool down) override {
        log.push_back(std::to_string(static_cast<int>(button)) + (down ? " down" : " up"));
    }
};

// A process whose program folder is `folder`; `running` stands for another
// copy of the program already running. It starts nothing.
class FolderProcess : public platform::Process {
  public:
    std::string folder = "/game";
    bool running = false;
    bool previousInstance(const std::string&) override { return running; }
    std::string programFolder() const override { return folder; }
    std::vector<std::string> arguments() const override { return {}; }
    std::string commandLine() const override { return ""; }
    bool launch(const std::string&, const std::vector<std::string>&, const std::string&) override {
        return false;
    }
    bool setCurrentFolder(const std::string&) override { return false; }
};

}  // namespace testing_fakes
