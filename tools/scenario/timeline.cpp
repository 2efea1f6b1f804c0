/*
 * Walks the commands once, keeping a running time that `wait` advances, and schedules on the
 * stage's loop the calls each command stands for. The desktop, dialogs and internet are called
 * only when the loop runs those events. The events refer to the stage and its services, which must
 * therefore outlive them, while command data is copied in, so the script need not stay.
 */
#include "tools/scenario/timeline.h"

#include <filesystem>

namespace scenario {

namespace {

// parseScript has limited the numbers passed here to at most 100000 in size, so narrowing loses
// nothing; `wait` times can exceed an int and stay long long.
int asInt(long long value) {
    return static_cast<int>(value);
}

// Joins relative paths to `folder` and resolves . and .. by text alone, without looking at the
// disk: ../a.txt under /p/q becomes /p/a.txt.
std::vector<std::string> fullPaths(const std::vector<std::string>& paths,
                                   const std::string& folder) {
    std::vector<std::string> full;
    for (const std::string& p : paths) {
        std::filesystem::path path(p);
        if (path.is_relative()) path = std::filesystem::path(folder) / path;
        full.push_back(path.lexically_normal().string());
    }
    return full;
}

// The events of one command, queued at `at`; a command of several events
// (a key press, a double click) keeps them apart so a handler that waits
// sees the rest arrive meanwhile, as on the desktop.
void queueCommand(const Command& c, long long at, Stage& s) {
    auto& desktop = s.desktop;
    auto queue = [&](platform::SimEventLoop::Event event) {
        s.loop.schedule(at, std::move(event));
    };
    const auto& n = c.numbers;
    switch (c.op) {
        case Op::Key:
            // `n` is a reference, yet capturing it by value copies the whole vector, so the event
            // does not depend on the command.
            queue([&desktop, n] { desktop.keyDown(asInt(n[0]), asInt(n[1])); });
            queue([&desktop, n] { desktop.keyUp(asInt(n[0]), asInt(n[1])); });
            break;
        case Op::KeyDown:
            queue([&desktop, n] { desktop.keyDown(asInt(n[0]), asInt(n[1])); });
            break;
        case Op::KeyUp:
            queue([&desktop, n] { desktop.keyUp(asInt(n[0]), asInt(n[1])); });
            break;
        case Op::Move:
            queue([&desktop, n] { desktop.moveTo(asInt(n[0]), asInt(n[1])); });
            break;
        case Op::Down:
            queue([&desktop, n] { desktop.buttonDown(asInt(n[0])); });
            break;
        case Op::Up:
            queue([&desktop, n] { desktop.buttonUp(asInt(n[0])); });
            break;
        case Op::DblClick:
            queue([&desktop] { desktop.buttonDown(1); });
            queue([&desktop] { desktop.buttonUp(1); });
            queue([&desktop] { desktop.doubleClick(); });
            queue([&desktop] { desktop.buttonUp(1); });
            break;
        case Op::Wait:
            // queueScript has already added the time, so there is nothing to queue.
            break;
        case Op::Answer:
            queue([&s, text = c.text] { s.dialogs.answer(text); });
            break;
        case Op::AnswerCancel:
            queue([&s] { s.dialogs.answerCancel(); });
            break;
        case Op::Drop:
            queue([&desktop, control = c.text, files = fullPaths(c.words, s.programFolder)] {
                desktop.drop(control, files);
            });
            break;
        case Op::FocusOut:
            queue([&desktop] { desktop.focusOut(); });
            break;
        case Op::FocusIn:
            queue([&desktop] { desktop.focusIn(); });
            break;
        case Op::Minimize:
            queue([&desktop] { desktop.minimize(); });
            break;
        case Op::Restore:
            queue([&desktop] { desktop.restore(); });
            break;
        case Op::Resize:
            queue([&desktop, n] { desktop.resize(asInt(n[0]), asInt(n[1])); });
            break;
        case Op::Serve:
            queue([&s, url = c.text, body = c.body] { s.internet.serve(url, body); });
            break;
        case Op::ServeFail:
            queue([&s, url = c.text] { s.internet.serveFail(url); });
            break;
    }
}

}  // namespace

long long queueScript(const Script& script, Stage& stage) {
    long long at = 0;
    for (const Command& c : script.commands) {
        // For wait 100, key 65, wait 50, both key events are queued at 100 and the result is 150:
        // a trailing wait still lengthens the script.
        if (c.op == Op::Wait) at += c.numbers[0];
        queueCommand(c, at, stage);
    }
    return at;
}

}  // namespace scenario
