// Drops the keys the program typed through XTest before any of its windows or
// controls sees them, whichever way they come back: straight from the X
// server, or re-sent later by the accessibility layer that held them for a
// screen reader. One filter for the whole application.
#pragma once

#include <vector>

namespace platform {

// Expects one press and one release of each native key code, typed now.
// Installs the filter on the running application on first use; without an
// application it does nothing.
void expectOwnKeys(const std::vector<unsigned int>& nativeKeys);

}  // namespace platform
