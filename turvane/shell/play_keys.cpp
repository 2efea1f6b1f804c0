// The in-game cursor, control and report keys on the shell's services.
#include "turvane/shell/control_keys.h"
#include "turvane/shell/cursor_keys.h"
#include "turvane/shell/detail_reports.h"
#include "turvane/shell/key_blocks.h"
#include "turvane/shell/map_dump.h"
#include "turvane/shell/map_reports.h"
#include "turvane/shell/play_services.h"

namespace turvane {

KeyFlow ctrlAndArrowKeys(Shell& s, KeyPress& key) {
    return runOnServices(
        s, key, [](KeyServices& services, int& code) { return cursorKeys(services, code); });
}

// The groups are asked in a fixed order, and the first to answer EndPress stops the chain, so an
// earlier group takes a key before a later one sees it.
KeyFlow letterAndDigitCommands(Shell& s, KeyPress& key) {
    KeyServices services = keyServices(s);
    if (controlKeys(services, key.KeyCode, key.Shift) == KeyFlow::EndPress ||
        mapReports(services, key.KeyCode, key.Shift) == KeyFlow::EndPress ||
        mapDumpKey(services, key.KeyCode) == KeyFlow::EndPress) {
        return KeyFlow::EndPress;
    }
    // Asked last, so its answer stands as the result of the whole press.
    return detailReports(services, key.KeyCode);
}

}  // namespace turvane
