// Velloq's window: start-up, the greeting, the key handler with its menus and
// game keys, the grid picture and the switched-off map editor. The rules live
// in velloq_engine; this window turns keys into them and speaks the results.
#pragma once

#include <string>

#include "common/blocking_wait.h"
#include "common/sound_slots.h"
#include "platform/api/keys.h"
#include "platform/api/platform.h"
#include "platform/qt/program_window.h"
#include "velloq/engine/game.h"
#include "velloq/program/map_editor.h"
#include "velloq/program/one_shot_sounds.h"
#include "velloq/program/speech_output.h"
#include "velloq/program/startup_log.h"

namespace velloq {

namespace keys = platform::keys;

// Where the menus stand beyond the engine's menustate and menuitem.
struct MenuChoice {
    // The mission picked in the mission choice. The loaded mission changes
    // only when this one is begun, so Escape and Save keep using the game
    // that was running.
    int chosenmission = 0;
    bool greeted = false;  // the window is activated many times, greeted once
};

class VelloqWindow final : public platform::ProgramWindow {
  public:
    explicit VelloqWindow(platform::Platform& platform);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int KeyCode, int Shift) override;
    void Form_MouseDown(int Button, int Shift, double X, double Y) override;
    void Form_Paint() override;
    void Form_Resize() override;

    const State& state() const { return game_.state(); }
    const SpeechOutput& speech() const { return speech_; }

  private:
    // Start-up (velloq_window.cpp).
    void startUp();
    void startVoice();
    void refuseSecondCopy();
    void writeVersionFile();
    void loadSpeechSettings();
    void checkSoundOutput();
    // A file start-up could not read or write: logged, and spoken after the
    // greeting (anything said before it would be cut off by it).
    void noteAtStart(const std::string& notice);
    void saveprogress();
    // Waits until the voice has said a failure before the program ends.
    void letFailureBeHeard();
    std::string titleText() const;
    std::string folderFile(const std::string& name) const;
    void sayit(const std::string& text) { speech_.sayit(text); }
    void drawscreen();

    // Keys that act in every state and the menus (menu_keys.cpp).
    // True when the handler ends with the key.
    bool everyStateKey(int KeyCode);
    void changeSpeechMode();
    void changeRate(int step);
    void menuKey(int KeyCode);
    void mainMenuKey(int KeyCode);
    void helpMenuKey(int KeyCode);
    void backStoryKey(int KeyCode);
    void missionMenuKey(int KeyCode);
    void wrapMenuItem(int last);
    void toMainMenu();
    void beginMission();
    void saveItem();
    void loadItem();
    void exitItem();

    // Keys of a running mission (game_keys.cpp). False when the handler ends
    // before the repaint.
    bool gameKeys(int KeyCode, int Shift);
    void columnKey(int KeyCode);
    void rowKey(int KeyCode);
    bool messageKey(int KeyCode);
    void cursorKey(int KeyCode);
    bool timeJumpKey();

    // The map editor (editor_keys.cpp).
    void askForEditor();
    void editorKey(int KeyCode, int Shift);

    State& st() { return game_.state(); }
    MissionFlow& flow() { return game_.state().flow; }

    platform::Platform& p_;
    SpeechOutput speech_;
    Game game_;
    MenuChoice menu_;
    EditorState editor_;
    StartupLog log_;
    common::BlockingWait Holder;
    common::SoundSlots soundbuffers_;
    OneShotSounds oneShots_;
    bool titleShown_ = true;
    bool leaving_ = false;  // the exit item's last wait is running
    // progress.ini was there but could not be read: it is never saved over.
    bool progressKept_ = false;
    std::string startNotices_;  // said after the greeting
};

}  // namespace velloq
