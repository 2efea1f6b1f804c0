#include "platform/real/focus_listeners.h"

#include <cctype>
#include <vector>

namespace platform {

bool hearsFocusMoves(const std::string& event) {
    // One spelling for both: "Object:StateChanged:Focused" and
    // "object:state-changed:focused" are the same event.
    std::string folded;
    for (char c : event) {
        if (c != '-' && c != '_')
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = folded.find(':', from)) != std::string::npos; from = at + 1)
        parts.push_back(folded.substr(from, at - from));
    parts.push_back(folded.substr(from));
    parts.resize(3);  // an empty part is "any"
    const std::string& kind = parts[0];
    const std::string& major = parts[1];
    const std::string& minor = parts[2];
    if (kind.empty() || kind == "focus") return true;
    if (kind != "object") return false;
    if (major.empty() || major == "textcaretmoved") return true;
    return major == "statechanged" && (minor.empty() || minor == "focused");
}

}  // namespace platform
