// Simulated dialogs: each prints what opened (`msgbox "TEXT"`,
// `inputbox "PROMPT" "TITLE"`, `filedialog "FILTER"`) and takes its reply
// from the answers the script queued. With no answer queued, the input box
// and the file dialog are cancelled.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "platform/api/dialogs.h"
#include "platform/sim/transcript.h"

namespace platform {

class SimDialogs final : public Dialogs {
  public:
    // File answers are taken from `programFolder` when relative.
    SimDialogs(Transcript& transcript, std::string programFolder)
        : transcript_(transcript), folder_(std::move(programFolder)) {}

    void answer(const std::string& text) { answers_.push_back(text); }
    void answerCancel() { answers_.push_back(std::nullopt); }

    void messageBox(const std::string& text) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText = "") override;
    // An answer queued empty is an empty Enter; answer-cancel, or no answer
    // queued, is Cancel.
    std::optional<std::string> inputBoxOrCancel(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText = "") override;
    // The answer as a full path; a file that does not exist cannot be chosen
    // in the real dialog, so it reads as cancelled.
    // The title is no part of the transcript.
    std::optional<std::string> openFile(const std::string& filter,
                                        const std::string& title = "") override;

  private:
    std::optional<std::string> nextAnswer();

    Transcript& transcript_;
    std::string folder_;
    std::deque<std::optional<std::string>> answers_;
};

}  // namespace platform
