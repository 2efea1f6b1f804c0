// The real window services: the caption is the window title (which screen
// readers read), activity, minimizing and restoring are the window's own.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/api/window.h"

namespace platform {

class QtWindowServices final : public WindowServices {
  public:
    // The window is made after the services it is given; until it is
    // attached, the caption is kept and applied then.
    void attach(QWidget* window);
    // Where the window system has the keyboard focus now: whether no other
    // program holds it (nullopt when it cannot tell). Without one, or
    // without an answer, the toolkit's word stands.
    void setKeyboardFocusProbe(std::function<std::optional<bool>()> probe) {
        keyboardFocusIsOurs_ = std::move(probe);
    }

    void setCaption(const std::string& text) override;
    std::string caption() const override { return caption_; }
    bool isActive() const override;
    bool applicationActive() const override;
    bool holdsKeyboardNow() const override;
    void minimize() override;
    void restore() override;
    bool isMinimized() const override;

  private:
    QPointer<QWidget> window_;
    std::string caption_;
    std::function<std::optional<bool>()> keyboardFocusIsOurs_;
};

}  // namespace platform
