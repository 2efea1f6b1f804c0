// Which AT-SPI event listeners hear the keyboard focus or the caret move: a
// client listening for them is a screen reader at work.
#pragma once

#include <string_view>

namespace platform {

// Whether a listener for `event` hears focus or caret moves: the event as
// the registry lists it ("Object:StateChanged:Focused", "Focus::") or as a
// client names it ("object:text-caret-moved"); a prefix ("object:") covers
// what it begins. Only the first three parts, and a short prefix of each, are
// read: any client may register a listener under any name, however long.
bool hearsFocusMoves(std::string_view event);

}  // namespace platform
