// The modal dialogs a program waits on: a message, a typed answer, a file to
// open. Real: Qt dialogs that screen readers can read. Sim: answers queued by
// the scenario script.
#pragma once

#include <optional>
#include <string>

namespace platform {

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual void messageBox(const std::string& text) = 0;
    // Returns the typed text; Cancel gives "".
    virtual std::string inputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText = "") = 0;
    // The typed text (empty when confirmed empty), or nothing when the box was
    // cancelled: for a prompt that asks again on an empty answer and must
    // still let the player leave. A dialog that cannot tell the two apart
    // takes an empty answer as Cancel, so such a prompt always ends.
    virtual std::optional<std::string> inputBoxOrCancel(const std::string& prompt,
                                                        const std::string& title,
                                                        const std::string& defaultText = "") {
        std::string text = inputBox(prompt, title, defaultText);
        if (text.empty()) return std::nullopt;
        return text;
    }
    // An open-file dialog whose chosen file and path must exist. `filter` gives
    // descriptions and patterns by turns, split by bars: "Description|*.ext|...".
    // `title` says what the file is chosen for; empty gives the program's name.
    // Empty when cancelled.
    virtual std::optional<std::string> openFile(const std::string& filter,
                                                const std::string& title = "") = 0;
};

}  // namespace platform
