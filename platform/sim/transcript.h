// The scenario runner's output: one line per event, prefixed with the virtual
// time in ms. Every sim stand-in writes what the player would hear or see here.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace platform {

class Transcript {
public:
    Transcript(std::function<long long()> now, std::ostream& out)
        : now_(std::move(now)), out_(out) {}

    // Writes "T text" on a line of its own.
    void event(const std::string& text) { out_ << now_() << ' ' << text << '\n'; }

    // A text in double quotes with \" and \\ escaped.
    static std::string quote(const std::string& text) {
        std::string q = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') q += '\\';
            q += c;
        }
        return q + '"';
    }

private:
    std::function<long long()> now_;
    std::ostream& out_;
};

}  // namespace platform
