// What a program needs of its window besides its event handlers: the caption
// (which screen readers read) and whether it is the active window.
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
    virtual void minimize() = 0;
    // Whether the window is minimised now (by the user or by minimize()).
    virtual bool isMinimized() const { return false; }
};

}  // namespace platform
