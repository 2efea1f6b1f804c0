// Small stand-ins for the platform, shared by the tests and the benchmarks:
// sound devices that log every call or stay silent, event loops on a virtual
// clock with scripted events or standing still, a pointer, voices that record
// what they say, and a process.
#pragma once

#include <functional>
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
#include "platform/api/voice.h"

namespace testing_fakes {

// Every call as "SLOT op [value]"; loads as "SLOT load FILE".
class FakeSoundDevice : public platform::SoundDevice {
  public:
    std::vector<std::string> log;
    std::set<std::string> missing;  // files that fail to load
    long long* clock = nullptr;     // when set, entries start with "T "
    std::string outputError;        // when set, the output cannot start, for this reason

    std::unique_ptr<platform::SoundBuffer> createBufferFromFile(const std::string& path,
                                                                int slot) override {
        if (missing.count(path)) throw platform::SoundError("cannot load " + path);
        record(slot, "load " + path);
        return std::make_unique<Buffer>(*this, slot);
    }
    void checkOutput() const override {
        if (!outputError.empty()) throw platform::SoundError(outputError);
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

// A device that makes no sound and records nothing, for running a game for
// its results or its cost: every file loads, and a buffer keeps what it was
// set to and has always finished playing.
class SilentSoundDevice : public platform::SoundDevice {
  public:
    std::unique_ptr<platform::SoundBuffer> createBufferFromFile(const std::string&, int) override {
        return std::make_unique<Buffer>();
    }

  private:
    class Buffer : public platform::SoundBuffer {
      public:
        void play(bool) override {}
        void stop() override {}
        void setVolume(int v) override { volume_ = v; }
        void setPan(int p) override { pan_ = p; }
        void setFrequency(int hz) override { frequency_ = hz; }
        void setCurrentPosition(long) override {}
        bool isPlaying() const override { return false; }
        int volume() const override { return volume_; }
        int pan() const override { return pan_; }
        int frequency() const override { return frequency_; }
        long currentPosition() const override { return 0; }
        long lengthBytes() const override { return 0; }

      private:
        int volume_ = 0, pan_ = 0, frequency_ = 0;
    };
};

// A clock standing at 0 with nothing ever to dispatch: waiting returns at
// once. For code that needs a scheduler but never waits on it.
class StillEventLoop : public platform::EventLoop {
  public:
    bool quitCalled = false;
    long long nowMs() override { return 0; }
    void dispatchPending() override {}
    void waitUntil(long long) override {}
    void quit() override { quitCalled = true; }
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

// Every voice made, and what each was set to and said, in order; `fail`
// stands for a machine without voices (createVoice throws).
class RecordingVoices : public platform::VoiceFactory {
  public:
    std::vector<std::string> log;
    bool fail = false;
    std::unique_ptr<platform::Voice> createVoice() override {
        if (fail) throw platform::VoiceError("no voice");
        log.push_back("new voice");
        return std::make_unique<RecordingVoice>(log);
    }

  private:
    class RecordingVoice : public platform::Voice {
      public:
        explicit RecordingVoice(std::vector<std::string>& log) : log_(log) {}
        void speak(const std::string& text, int flags) override {
            log_.push_back("speak \"" + text + "\" flags " + std::to_string(flags));
        }
        void setRate(int rate) override {
            rate_ = rate;
            log_.push_back("rate " + std::to_string(rate));
        }
        int rate() const override { return rate_; }
        void setVolume(int volume) override {
            volume_ = volume;
            log_.push_back("volume " + std::to_string(volume));
        }
        int volume() const override { return volume_; }
        bool isSpeaking() const override { return false; }

      private:
        std::vector<std::string>& log_;
        int rate_ = 0, volume_ = kMaxVolume;
    };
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
