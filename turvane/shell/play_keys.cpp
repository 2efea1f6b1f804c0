// The in-game cursor, control and report keys. They are not built yet; each
// block passes every press on.
#include "turvane/shell/key_blocks.h"

namespace turvane {

Flow ctrlAndArrowKeys(Shell&, KeyPress&) {
    return Flow::Next;
}
Flow letterAndDigitCommands(Shell&, KeyPress&) {
    return Flow::Next;
}

}  // namespace turvane
