/*
 * Wraps a preview player so that calls which change what is heard also leave a line in the
 * transcript. Every call is forwarded to the wrapped player, which alone holds the state; the
 * wrapper keeps no copy of volume, balance or position and asks the player when it needs one.
 */
#include "platform/sim/preview_recorder.h"

#include "platform/core/numbers.h"
#include "platform/sim/display_path.h"

namespace platform {

namespace {

// Run, stop and position print on every call; volume and balance when the
// player took them and they differ from before (a fade that holds a level
// changes nothing a player hears).
class RecordingPreview final : public PreviewPlayer {
  public:
    // Takes over the player but only refers to the transcript, which must outlive it. For channel
    // 2 the prefix is "mp3 2 ", so a run prints "mp3 2 run".
    RecordingPreview(std::unique_ptr<PreviewPlayer> player, Transcript& transcript, int channel)
        : player_(std::move(player)),
          transcript_(transcript),
          prefix_("mp3 " + std::to_string(channel) + ' ') {}

    void run() override {
        // The player acts first, so a call that throws leaves no line.
        player_->run();
        print("run");
    }
    void stop() override {
        player_->stop();
        print("stop");
    }
    bool isRunning() const override { return player_->isRunning(); }
    void setVolume(int hundredthsDb) override {
        // Read before the call, since the old level can't be asked for afterwards. From -600,
        // setting -600 still reaches the player but prints nothing, while setting -800 prints
        // "volume -800".
        const int before = player_->volume();
        player_->setVolume(hundredthsDb);
        if (hundredthsDb != before) print("volume " + std::to_string(hundredthsDb));
    }
    int volume() const override { return player_->volume(); }
    void setBalance(int balance) override {
        const int before = player_->balance();
        player_->setBalance(balance);
        if (balance != before) print("balance " + std::to_string(balance));
    }
    int balance() const override { return player_->balance(); }
    void setCurrentPosition(double seconds) override {
        player_->setCurrentPosition(seconds);
        print("position " + numberText(seconds));
    }
    double currentPosition() const override { return player_->currentPosition(); }
    double stopTime() const override { return player_->stopTime(); }
    // Forwarded without a line, so a change of rate does not show in the transcript.
    void setRate(double rate) override { player_->setRate(rate); }
    double rate() const override { return player_->rate(); }

  private:
    void print(const std::string& what) { transcript_.event(prefix_ + what); }

    std::unique_ptr<PreviewPlayer> player_;
    Transcript& transcript_;
    std::string prefix_;
};

}  // namespace

std::unique_ptr<PreviewPlayer> recordPreview(std::unique_ptr<PreviewPlayer> player,
                                             Transcript& transcript, int channel,
                                             const std::string& programFolder,
                                             const std::string& path) {
    // Printed before the wrapper exists, so the open precedes any other line it prints. A file
    // outside the program folder appears under the path as given.
    transcript.event("mp3 " + std::to_string(channel) + " open " +
                     displayPath(programFolder, path));
    return std::make_unique<RecordingPreview>(std::move(player), transcript, channel);
}

}  // namespace platform
