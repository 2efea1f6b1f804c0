// Keystrokes typed through the X server's XTest extension, for screen readers
// that act on a keystroke (Ctrl+Shift+T reads the title), and only while the
// program's own window is the active one (keys typed into another window would
// act there).
#pragma once

#include "platform/api/screenreader.h"
#include "platform/api/window.h"

typedef struct _XDisplay Display;

namespace platform {

// The X key symbol of a Windows virtual-key code, or 0
// for a code this table does not know.
unsigned long keySymbolOf(int keyCode);

class XTestKeySynth final : public KeySynth {
  public:
    // The display (DISPLAY) is opened on first use.
    explicit XTestKeySynth(WindowServices& window) : window_(window) {}
    ~XTestKeySynth() override;
    XTestKeySynth(const XTestKeySynth&) = delete;
    XTestKeySynth& operator=(const XTestKeySynth&) = delete;

    // The keys never reach the program's own handlers: the application drops
    // them on arrival (own_key_filter.h), however late they come back.
    bool sendChord(const std::initializer_list<int>& keyCodes) override;

  private:
    bool open();

    WindowServices& window_;
    Display* display_ = nullptr;
    bool opened_ = false;
};

}  // namespace platform
