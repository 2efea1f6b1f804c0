// Small Velloq worlds for tests: a few lines of text become a map with rooms,
// the player's first self stands on '@', and characters, selves and links are
// added by the helpers. Everything the engine says is recorded.
//
//   '#' wall ("wall")          '.' floor of "the room"   ',' floor with no room name
//   'L' floor of "the lab"     'x' blocked, "the lab"    'o' open door ("door")
//   'c' closed door ("door")   'k' computer              's' door switch
//   '@' the start, floor of "the room"
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "velloq/engine/game.h"

namespace velloq::test {

class World {
  public:
    explicit World(const std::vector<std::string>& rows, std::string folder = ".");

    Game& game() { return *game_; }
    State& s() { return game_->state(); }
    int tick() const { return game_->state().clock.tick; }

    // Adds character number npccount+1 from the current tick on; it walks
    // toward (gox, goy) when given, else stands.
    int addNpc(const std::string& name, int x, int y, int face, int gox = -1, int goy = -1,
               int state = kAlive);
    // Adds a past self present at `from`..`to` on (x, y) with `action` at
    // each tick; the current self moves up one number. Returns the past
    // self's number.
    int addPastSelf(int x, int y, int from, int to, int action = kStandStill);
    // Puts the current self on (x, y) at the current tick.
    void placeSelf(int x, int y);
    void addLink(int sx, int sy, int dx, int dy);

    // What the engine spoke, oldest first; `last()` is the newest.
    std::vector<std::string> said;
    const std::string& last() const;
    const std::vector<std::string>& messages() { return s().list1.rows; }

  private:
    std::unique_ptr<Game> game_;
};

// Copies the shipped maps into a fresh folder of its own and returns it.
std::string folderWithMaps(const std::string& name);

}  // namespace velloq::test
