// Velloq's rules engine: the player's turns and time jumps, the tick advance,
// the nine-step resolution of every tick with its spoken report, the spoken
// description of a tile, the mission scripts, and the map and saved-game
// files. Speech and repainting leave through the seams the program fills.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "velloq/engine/state.h"

namespace velloq {

inline constexpr const char* kVersion = "1.3b";

// What the engine hands to the program: a text to speak now (through the
// chosen speech mode) and a request to repaint the grid picture.
struct Seams {
    std::function<void(const std::string&)> sayit;
    std::function<void()> drawscreen;
};

// The result of a file operation: on failure, the text to speak and a detail
// for the log.
struct FileOutcome {
    bool ok = true;
    std::string spoken;
    std::string detail;

    static FileOutcome failure(std::string spoken, std::string detail = {}) {
        return {false, std::move(spoken), std::move(detail)};
    }
};

class Game {
  public:
    // `folder` is the program folder that holds the maps and saved games.
    explicit Game(std::string folder = ".", Seams seams = {});

    State& state() { return *state_; }
    const State& state() const { return *state_; }
    void setSeams(Seams seams) { seams_ = std::move(seams); }
    const std::string& folder() const { return folder_; }

    // Timeline store.
    int occupied(int tempa, int tempb) const;
    int occupied2(std::string_view tempm) const;
    void addmessage(std::string tempm);
    void gameover();

    // Turns. Each returns false when it was refused (the refusal is spoken
    // and nothing changed).
    bool step(int direction);
    bool wait();
    // `answer` is what the player typed at the jump prompt.
    bool timejump(std::string_view answer);
    bool jumpLimitReached() const;
    // Resolves the current tick again and repeats its report (the C key and
    // the return from the menus).
    void recheck();

    // The tick advance and the tick resolution.
    void upatick();
    void stuffcheck();
    void missionevents();

    // Speaks the tile under the inspection cursor.
    void saycell();

    // Files. A file is read whole into a scratch state and checked before it
    // replaces anything; a bad file leaves the running game untouched.
    FileOutcome loadmap(int temp);
    FileOutcome savemap(int temp);
    // Starts a mission from its map: no self recorded anywhere but self 0.
    FileOutcome beginmission(int temp);
    FileOutcome savegame(std::string_view tempm);
    FileOutcome loadgame(std::string_view tempm);

  private:
    void sayit(const std::string& text);
    void drawscreen();

    // Steps of `stuffcheck`; those returning bool return true when the
    // mission has ended.
    void markCurrentSelfPresent();
    bool checkParadox();
    void resolveAttacks();
    bool resolveGunfire();
    void resolveAwareness();
    bool resolveLinks();
    void describeRoom();
    void reportTick();

    void walkNpcs();
    void mission1Events();
    void mission2Events();
    void endMission(const std::string& spoken);

    bool refuseTurnAtLastTick();
    void recordArrival(int x, int y);
    std::string mapPath(int mission) const;
    FileOutcome readMapInto(State& scratch, int mission) const;

    std::string folder_;
    Seams seams_;
    std::unique_ptr<State> state_;
};

// The short text by which reports name a tile: column 3, row 7 is "C-7".
std::string returncoords(int tempa, int tempb);

}  // namespace velloq
