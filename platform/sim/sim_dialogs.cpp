/*
 * Answers the program's dialogs from a script instead of a player. Each dialog prints its line
 * first; input boxes and file dialogs then take the next answer from one shared queue, in the
 * order they open, while a message box takes none.
 */
#include "platform/sim/sim_dialogs.h"

#include <filesystem>

namespace platform {

void SimDialogs::messageBox(const std::string& text) {
    transcript_.event("msgbox " + Transcript::quote(text));
}

std::string SimDialogs::inputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) {
    // Cancel and an empty Enter both come back as "" here; only inputBoxOrCancel tells them apart.
    return inputBoxOrCancel(prompt, title, defaultText).value_or("");
}

std::optional<std::string> SimDialogs::inputBoxOrCancel(const std::string& prompt,
                                                        const std::string& title,
                                                        const std::string& /*defaultText*/) {
    transcript_.event("inputbox " + Transcript::quote(prompt) + ' ' + Transcript::quote(title));
    return nextAnswer();
}

std::optional<std::string> SimDialogs::openFile(const std::string& filter,
                                                const std::string& /*title*/) {
    transcript_.event("filedialog " + Transcript::quote(filter));
    const std::optional<std::string> answer = nextAnswer();
    if (!answer || answer->empty()) return std::nullopt;
    std::filesystem::path path(*answer);
    if (path.is_relative()) path = std::filesystem::path(folder_) / path;
    std::error_code ec;
    // A folder or an unreadable path also counts as cancelled, and its answer is used up all the
    // same.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return path.lexically_normal().string();
}

std::optional<std::string> SimDialogs::nextAnswer() {
    // An empty queue and a queued cancel both give nullopt, but the queued one is removed.
    if (answers_.empty()) return std::nullopt;
    std::optional<std::string> answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

}  // namespace platform
