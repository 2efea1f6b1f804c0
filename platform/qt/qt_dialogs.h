// The real message box, input box and open-file dialog: Qt modal dialogs,
// which screen readers read. Each opens over the active window.
#pragma once

#include <QString>

#include "platform/api/dialogs.h"

namespace platform {

class QtDialogs final : public Dialogs {
  public:
    void messageBox(const std::string& text) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText = "") override;
    std::optional<std::string> inputBoxOrCancel(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText = "") override;
    std::optional<std::string> openFile(const std::string& filter,
                                        const std::string& title = "") override;
};

// A Dialogs filter "Text files|*.txt|All|*.*" (bar-separated) in Qt's form
// "Text files (*.txt);;All (*.*)"; patterns joined by ';' become blank-separated.
// A description that already ends in its patterns ("Text (*.txt)|*.txt") is
// shown as it stands, not with the patterns twice.
QString qtFileFilter(const std::string& filter);

}  // namespace platform
