// What a program needs of its window besides its event handlers: the caption
// (which screen readers read) and whether it is the active window.
#pragma once

#include <string>

namespace platform {

class WindowServices {
public:
    virtual ~WindowServices() = default;
    virtual void setCaption(const std::string& text) = 0;
    virtual std::string caption() const = 0;
    virtual bool isActive() const = 0;
    virtual void minimize() = 0;
};

}  // namespace platform
