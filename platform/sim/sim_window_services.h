// The simulated window services: the caption prints `caption "TEXT"` (and is
// kept as the real window's title); the program minimizing itself prints
// `minimize`, and bringing itself back prints `restore`; activity is the
// simulated desktop's.
#pragma once

#include "platform/api/window.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/transcript.h"

class QWidget;

namespace platform {

class SimWindowServices final : public WindowServices {
  public:
    SimWindowServices(Transcript& transcript, SimDesktop& desktop)
        : transcript_(transcript), desktop_(desktop) {}

    // The window whose title follows the caption; null for none.
    void attach(QWidget* window);

    void setCaption(const std::string& text) override;
    std::string caption() const override { return caption_; }
    bool isActive() const override { return desktop_.active(); }
    void minimize() override;
    void restore() override;
    bool isMinimized() const override { return desktop_.minimized(); }

  private:
    Transcript& transcript_;
    SimDesktop& desktop_;
    QWidget* window_ = nullptr;
    std::string caption_;
};

}  // namespace platform
