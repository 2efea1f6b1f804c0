// The procedures of an audio-game skeleton that the launcher carries: table
// sine and cosine, a menu cursor and a main menu, loading and saving a game,
// a coordinate letter, positional sound, a bearing and a file repair. Nothing
// in the launcher calls them; they call each other. Their files are plain
// names inside the program folder, replaced whole.
#pragma once

#include <functional>
#include <string>

#include "thezorvel/engine/launcher.h"

namespace thezorvel {

// The template's full turn: a little short of 2 pi, as the tables were cut.
inline constexpr double kTableTurn = 6.283186;
// The template's pi for bearings.
inline constexpr double kTemplatePi = 3.14;

class TemplateProcedures {
  public:
    TemplateProcedures(Launcher& launcher, std::function<void()> hideframe)
        : z_(launcher), hideframe_(std::move(hideframe)) {}

    // Sine and cosine of an angle in radians from the tables, the angle first
    // brought into 0..6.283186.
    double quicksin(double temp);
    double quickcos(double temp);
    void startusout() {}
    // Rewrites a text file with CR LF line ends: a line feed inside a line
    // ends a line of its own, and empty lines go.
    void fixfile(const std::string& tempm);
    // Moves `menuitem` by the arrow keys over `temp` items: `flock` 0 wraps,
    // 1 stops at the ends.
    void cycleme(int KeyCode, int Shift, int temp, int flock);
    // The template's main menu; returns 0.
    int menus(int KeyCode, int Shift);
    void loadgame(const std::string& tempm);
    void savegame(const std::string& tempm);
    // The letter A to Z of a column 1 to 26; nothing for any other.
    static std::string saycoords(int z);
    // The volume and pan of a sound at (x2, y2) heard at (x1, y1). `spread`
    // is halved for the caller on every call, first, whether or not the
    // sound is heard.
    void sound2D(double x1, double y1, double x2, double y2, double& volume, double& pan,
                 double& spread);
    // The bearing in degrees from point 1 to point 2: right 0, down 90, up -90
    // (y grows downwards); -1 for the same point.
    static double gettheda(double x1, double y1, double x2, double y2);
    // A key handler of no control: Escape closes the editor.
    void orphankeydown(int KeyCode, int Shift);

    int menustate = 0;  // 1 the main menu
    int menuitem = 0;   // 0 no item yet

  private:
    double tableValue(const std::array<double, kTrigEntries>& table, double angle,
                      const char* name);
    void chooseMainItem();
    std::string gameFile(const std::string& name) const;
    void readGame(const std::string& path);

    Launcher& z_;
    std::function<void()> hideframe_;
};

}  // namespace thezorvel
