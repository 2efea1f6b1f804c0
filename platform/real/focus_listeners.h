// Which AT-SPI event listeners hear the keyboard focus or the caret move: a
// client listening for them is a screen reader at work.
#pragma once

#include <string>

namespace platform {

// Whether a listener for `event` hears focus or caret moves: the event as
// the registry lists it ("Object:StateChanged:Focused", "Focus::") or as a
// client names it ("object:text-caret-moved"); a prefix ("object:") covers
// what it begins.
bool hearsFocusMoves(const std::string& event);

}  // namespace platform
