// Ombrisa's game: the program-wide state grouped by concern, and the
// procedures and handlers that act on it. Everything timed runs in the 50 ms
// tick (Timer1_Timer); everything else answers a key or mouse event. Sound
// goes through seventeen channels with fixed roles; speech is a queue of
// recorded phrases played on channel 0.
#pragma once

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/blocking_wait.h"
#include "common/sound_slots.h"
#include "ombrisa/engine/game_window.h"
#include "ombrisa/engine/levels.h"
#include "ombrisa/engine/music.h"
#include "ombrisa/engine/phrases.h"
#include "ombrisa/engine/prizes.h"
#include "ombrisa/engine/stroke.h"
#include "ombrisa/engine/training.h"
#include "platform/api/pointer.h"
#include "platform/api/scheduler.h"
#include "platform/api/sound.h"
#include "platform/api/voice.h"
#include "platform/core/random.h"

namespace ombrisa {

// Channel roles.
constexpr int kChannelCount = 17;
constexpr int phraseslot = 0;    // the phrase queue's phrases
constexpr int musicslot = 1;     // music loops
constexpr int beaconslot = 2;    // the training beacon
constexpr int soundmapslot = 3;  // notes of sound-map mode
constexpr int kPoolFirst = 4;    // channels 4 to 16: every other sound, in rotation
constexpr int kPoolLast = 16;

constexpr int kTickMs = 50;
inline constexpr const char* kVersion = "1.0 beta";

struct MenuState {
    int menustate = 0;  // 0 in play, 1 main menu, 2 intro, 3 difficulty, 4 spell list, 5 levels
    int menuitem = 0;   // item reached in the current menu; 0 none yet
    int paused = 0;     // 1 while a running level is paused
};

struct Services {
    platform::Scheduler& scheduler;
    platform::SoundDevice& sound;
    platform::Pointer& pointer;
    platform::Random& random;
    platform::VoiceFactory& voices;
    GameWindow& window;
    std::string folder;  // the program folder, without a trailing '/'
    // Told of problems that do not stop the game (a sound or file that failed).
    std::function<void(const std::string&)> log;
    // Shows the player a problem with the game's own files (a message box):
    // a save that failed, a file that start-up could not read.
    std::function<void(const std::string&)> tell;
};

// A sound start-up cannot do without could not be loaded; what() is its path.
struct StartSoundError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Game {
  public:
    explicit Game(Services services);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- the tick, every 50 ms for the program's whole life ---
    void Timer1_Timer();

    // --- sound channels, phrases and delayed sounds ---
    void setsound(int slot, const std::string& file);
    void setvol(int slot, double volume) { channels.setvol(slot, volume); }
    void setpan(int slot, double pan) { channels.setpan(slot, pan); }
    void makesound(const std::string& tempm, double tempv, double tempp);
    void newprize(const std::string& tempm, int tempv, int tempp, double tempd);
    void killprizes();
    void soundmap(const std::string& tempm);
    // Speaks a phrase at the next tick, replacing whatever waited.
    void sayphrase(const std::string& path);
    void hold(double seconds) { wait_.hold(seconds); }
    // Full path of a recording in sounds2/.
    std::string sound2(std::string_view file) const;

    // --- strokes ---
    void centermouse();
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    void Form_MouseMove(int Button, int Shift, double X, double Y);
    void Form_MouseUp(int Button, int Shift, double X, double Y);
    void Form_KeyUp(int KeyCode, int Shift);

    // --- missions, levels and scoring ---
    void newgame(int temp);
    void setmission();
    void saymission(double temp);
    void levelpassed();

    // --- music ---
    void setmusic();

    // --- sound maps: the A key (Shift 0) and Shift+A ---
    void soundmapkey(int Shift);

    // --- training ---
    // The window's drawing area changed size (also when it is first shown):
    // every path is moved so that its point 1 lies at the centre.
    void Form_Resize(double width, double height);
    void starttraining(int n);   // from the spell list
    void choosespell(int step);  // -1 the previous spell, 1 the next, wrapping

    // --- menus and keys ---
    void Form_KeyDown(int KeyCode, int Shift);

    // --- settings.ini: rewritten whole when the threshold changes ---
    // False when the file could not be written; the player has been told why.
    bool savesettings();

    // --- start-up, in the order the window's load runs them ---
    void writeversion();  // version and myversion.txt in the current folder
    // Removes the hidden temporaries a crash left while saving this game's
    // files. Only once no other copy of the program can be saving.
    void removeLeftoverTemporaries();
    void startvalues();
    // The music and beacon sounds, the training paths, the best levels and
    // the threshold, and the greeting. Throws WaypointsError, or
    // StartSoundError when the first music or the beacon's sound cannot be
    // loaded (nothing else is fatal).
    void loadfiles();

    // --- the hidden test panel ---
    void Command1_Click();
    void Command4_Click();
    void saynumber(double temp);
    void saycoords(int tempa, int tempb);

    // --- program-wide state ---
    common::SoundSlots channels;  // soundbuffers and soundfiles
    int soundslot = 0;            // pool channel used last
    PhraseQueue phrases;
    PrizeTable prizes;
    MenuState menu;
    StrokeState stroke;
    LevelState levels;
    MusicState music;
    TrainingState training;
    TrainingPaths paths;
    std::string version;

  private:
    // Blocks of the tick.
    void playphrases();
    void musiccountdown();
    void prizestep();
    void coachstep();
    void drainstep();
    void beaconstep();
    void samplestroke();

    void beacontostart();

    // Steps of the key cascade and the menus.
    void togglebeacon();
    void togglepause();
    void setthreshold(int digit);
    bool resumeplay();  // false when there is nothing to go back to
    void tomainmenu();
    void gotomenu(int menustate, std::string_view phrase);
    void movecursor(int Shift);
    void leaveintro();
    bool menukey(int KeyCode);  // true when the key chose an item
    void menuchoice(int item, const std::string& phrase);

    void loadStartSound(int slot, const std::string& file);
    void soundnewdirection(char digit);
    void restartbeacon();
    void rewardspell();
    void playsoundmapof(int spell);
    void saveprogress();
    // True (and reported) when start-up could not read the file `name`.
    bool keptUnread(const std::string& name, const std::string& unreadable);
    double pathX(int path, int point) const;
    double pathY(int path, int point) const;
    std::string soundPath(std::string_view file) const;  // the test panel's sounds/
    double random() { return s_.random.next(); }
    void report(const std::string& problem);
    // A problem with the game's files: reported, and shown to the player.
    void tell(const std::string& problem);

    Services s_;
    common::BlockingWait wait_;
    std::set<std::string> unloadable_;  // sound files already reported
    bool beaconRestarting_ = false;     // a restart's wait is running
    bool progressKept_ = false;         // progress.ini left unread: never saved over
    bool settingsKept_ = false;         // settings.ini likewise
    platform::Timer Timer1;
};

}  // namespace ombrisa
