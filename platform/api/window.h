// What a program needs of its window besides its event handlers: the caption
// (which screen readers read), whether it or the program is active, and
// minimising it and bringing it back.
#pragma once

#include <string>

namespace platform {

class WindowServices {
  public:
    virtual ~WindowServices() = default;
    // The caption reads back exactly as set (the programs compare it). A
    // caption meant for a screen reader is also handed to ScreenReader::say
    // by the program, as Linux screen readers do not reliably announce a
    // caption change.
    virtual void setCaption(const std::string& text) = 0;
    virtual std::string caption() const = 0;
    virtual bool isActive() const = 0;
    // Whether the player is in this program: its window or one of its own
    // dialogs and boxes is active. Only another application being active
    // takes the player away.
    virtual bool applicationActive() const { return isActive(); }
    // Whether the keyboard focus is in the program at this very moment. The
    // toolkit tells a window that the player went elsewhere only a little
    // later: a text due in the program's own turn asks here first.
    virtual bool holdsKeyboardNow() const { return applicationActive(); }
    virtual void minimize() = 0;
    // Brings the window back from minimised, raised and holding the keyboard
    // focus, so the player's next key reaches it. A window that never
    // minimises has nothing to bring back.
    virtual void restore() {}
    // Whether the window is minimised now (by the user or by minimize()).
    virtual bool isMinimized() const { return false; }
};

}  // namespace platform
