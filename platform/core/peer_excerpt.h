// What an error text quotes of words another program sent (a daemon's answer,
// a server's reply, a helper's last line): one printable line, and short
// whatever was sent, so a hostile peer can neither flood a log nor hide a
// line break in it, nor turn the text around it with direction controls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Control characters (C0, DEL, C1 with NEL among them), the line and
// paragraph separators and every direction character (the marks U+200E,
// U+200F and U+061C, the embedding and override controls U+202A-U+202E, the
// isolates U+2066-U+2069) become blanks; bytes that are not UTF-8 become
// U+FFFD. Beyond `maxBytes` of what results the text is cut at a character's
// start and "..." marks the cut.
std::string peerExcerpt(std::string_view text, std::size_t maxBytes = 160);

}  // namespace platform
