// Pointer placement and synthesised mouse buttons. Buttons are the codes of
// the window's mouse handlers: 1 left, 2 right, 4 middle; any other code does
// nothing.
#pragma once

#include "platform/api/pointer.h"

namespace common {

// Puts the pointer at (X, Y): screen pixels, or client pixels of a window
// whose client area starts at `clientOrigin` on the screen when one is given.
void MoveMouseCursor(platform::Pointer& pointer, int X, int Y,
                     const platform::Point* clientOrigin = nullptr);

// The pointer's screen position.
void getglobalxy(const platform::Pointer& pointer, int& tempa, int& tempb);

void MouseButtonDown(platform::Pointer& pointer, int button);
void MouseButtonUp(platform::Pointer& pointer, int button);
void MouseButtonClick(platform::Pointer& pointer, int button);
void MouseButtonDoubleClick(platform::Pointer& pointer, int button);

inline void emptyprocedure() {}

}  // namespace common
