// TheZorvel's window: turns the window's events into the launcher's handlers
// (load, activate, paint; the 10 ms preview timer runs in the Launcher) and
// shows what sayit draws, large and white on black, for a sighted onlooker.
// The key handler and the editor's own handlers belong to this class too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/api/platform.h"
#include "platform/qt/program_window.h"
#include "thezorvel/engine/entry_editing.h"
#include "thezorvel/engine/launcher.h"
#include "thezorvel/engine/launcher_keys.h"
#include "thezorvel/engine/template_procedures.h"
#include "thezorvel/shell/editor_handlers.h"
#include "thezorvel/shell/entry_editor.h"

namespace thezorvel {

inline constexpr const char* kVersion = "0.2b";
// The window's outer size, in twips (about 751 by 350 pixels).
inline constexpr int kWindowWidthTwips = 11270;
inline constexpr int kWindowHeightTwips = 5250;

class ZorvelWindow : public platform::ProgramWindow, private TextCanvas {
  public:
    explicit ZorvelWindow(platform::Platform& platform);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Deactivate() override;
    void Form_Paint() override;
    // Keys, and files dropped, in zorvel_keys.cpp.
    void Form_KeyDown(int KeyCode, int Shift) override;
    void Form_KeyUp(int KeyCode, int Shift) override;
    void Form_OLEDragDrop(const std::string& control,
                          const std::vector<std::string>& files) override;

    Launcher& launcher() { return launcher_; }
    EntryEditor& editor() { return *Frame1; }
    EditorHandlers& editorHandlers() { return editorHandlers_; }
    TemplateProcedures& templates() { return templates_; }
    const std::vector<DrawnLine>& drawnLines() const { return drawn_; }

    std::string version;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    // --- start-up, in the order Form_Load takes it ---
    void startSpeechEngines();
    void openSoundDevice();
    void fillSoundSlots();
    void openEditorForFile(const std::string& commandLine);

    // TextCanvas: what sayit draws.
    double drawingWidth() const override { return width(); }
    void showLines(const std::vector<DrawnLine>& lines) override;

    platform::Platform& p_;
    EntryEditor* Frame1;  // a child of the window, which owns it
    Launcher launcher_;
    std::vector<DrawnLine> drawn_;
    EditTarget editTarget_;  // the entry an update in the editor writes to
    EditorHandlers editorHandlers_{*Frame1, launcher_, *this, editTarget_};
    LauncherKeys keys_{launcher_, editorHandlers_, editTarget_};
    TemplateProcedures templates_{launcher_, [this] { editorHandlers_.hideframe(); }};
};

}  // namespace thezorvel
