// The end-of-game report's surroundings for tests: recorded sound and a real
// phrase queue, voices and dialogs that log what they were asked, and the
// platform services the report never uses. The scheduler and the internet
// come from the test: a virtual clock with a scripted network, or a clock
// that waits for real servers.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/platform.h"
#include "tests/turvane/support/turvane_fixture.h"
#include "turvane/engine/game_state.h"
#include "turvane/shell/top_ten_online.h"

namespace turvane::online_test {

using fixture::kSounds;

// Input boxes answered from a queue (nullopt, or an empty queue, cancels);
// message boxes logged. `onInputBox` runs as a box opens.
class AnsweringDialogs : public platform::Dialogs {
  public:
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> messages;
    std::vector<std::string> prompts;
    std::function<void()> onInputBox;
    void messageBox(const std::string& text) override { messages.push_back(text); }
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override {
        return inputBoxOrCancel(prompt, title, defaultText).value_or("");
    }
    std::optional<std::string> inputBoxOrCancel(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) override {
        prompts.push_back(prompt + " | " + title + " | " + defaultText);
        if (onInputBox) onInputBox();
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> openFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

// A finished game and its report, on the scheduler and internet given.
struct ReportRig : fixture::GameCore {
    ReportRig(platform::Scheduler& scheduler, platform::Internet& internet, std::string folder,
              TopTenServers servers)
        : GameCore(scheduler),
          scheduler(scheduler),
          platform{scheduler, device,  voices,  reader, keys,   internet,
                   dialogs,   pointer, process, window, random, readerPresence},
          online(platform, state, sounds, wait, list, std::move(folder), std::move(servers)) {
        state.map.mapnumber = 1;
        state.game.gamemode = modes::kTraditional;
        state.game.difficulty = difficulties::kEasy;
        state.game.gameid = 4242;
        state.game.gamefinished = 1;
        state.game.frozen = 1;
    }

    platform::Scheduler& scheduler;
    testing_fakes::RecordingVoices voices;
    AnsweringDialogs dialogs;
    fixture::LoggingScreenReader reader;
    fixture::UnusedKeys keys;
    testing_fakes::FakePointer pointer;
    fixture::FolderProcess process;
    fixture::UnusedWindow window;
    platform::Random random{1};
    platform::SimReaderPresence readerPresence;
    platform::Platform platform;
    TopTenList list;
    TopTenOnline online;
};

// A list file of ten entries: ids 101..110, scores 1000, 900, ..., 100 and
// names "P1".."P10", CR LF line ends.
inline std::string tenEntryList() {
    std::string text = "*\r\n";
    for (int place = 1; place <= 10; ++place) {
        text += std::to_string(100 + place) + "\r\n " + std::to_string(1100 - 100 * place) +
                " \r\nP" + std::to_string(place) + "\r\n";
    }
    return text;
}

}  // namespace turvane::online_test
