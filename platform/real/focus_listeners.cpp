#include "platform/real/focus_listeners.h"

#include <array>
#include <cctype>

namespace platform {

namespace {

// Longer than any part a focus or caret listener is named by
// ("text-caret-moved", "StateChanged"): a longer part is none of them, and
// reading stops there, however long the name.
constexpr std::size_t kPartChars = 32;

// One ':'-part, folded to one spelling: "Object:StateChanged:Focused" and
// "object:state-changed:focused" are the same event. `tooLong` when the part
// goes on beyond kPartChars (it then names nothing this looks for).
struct Part {
    std::array<char, kPartChars> folded{};
    std::size_t size = 0;
    bool tooLong = false;

    bool empty() const { return size == 0 && !tooLong; }  // "any"
    bool is(std::string_view name) const {
        return !tooLong && std::string_view(folded.data(), size) == name;
    }
};

// Reads the part starting at `from`; where the next one starts (npos when
// this was the last, or it was cut).
Part readPart(std::string_view event, std::size_t& from) {
    Part part;
    std::size_t at = from;
    for (std::size_t read = 0; at < event.size() && event[at] != ':'; ++at, ++read) {
        if (read == kPartChars) {
            part.tooLong = true;
            from = std::string_view::npos;
            return part;
        }
        const char c = event[at];
        if (c != '-' && c != '_')
            part.folded[part.size++] =
                static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    from = at < event.size() ? at + 1 : std::string_view::npos;
    return part;
}

}  // namespace

bool hearsFocusMoves(std::string_view event) {
    std::array<Part, 3> parts;  // a part not given is "any"
    std::size_t from = 0;
    for (Part& part : parts) {
        if (from == std::string_view::npos) break;
        part = readPart(event, from);
    }
    const auto& [kind, major, minor] = parts;
    if (kind.empty() || kind.is("focus")) return true;
    if (!kind.is("object")) return false;
    if (major.empty() || major.is("textcaretmoved")) return true;
    return major.is("statechanged") && (minor.empty() || minor.is("focused"));
}

}  // namespace platform
