#include "turvane/shell/play_services.h"

namespace turvane {
namespace {

// The top-10 list in memory lives as long as the program. Until the online
// lists are reachable its fetch fails as it does offline.
TopTenList& programTopTenList() {
    static TopTenList list;
    return list;
}

TopTenFetch& programTopTenFetch() {
    static OfflineTopTen offline;
    return offline;
}

}  // namespace

KeyServices keyServices(Shell& shell) {
    return KeyServices{shell.state,     shell.sounds,        shell.wait,           shell.platform,
                       &shell.Timer2,   programTopTenList(), programTopTenFetch(), "",
                       shell.drawscreen};
}

}  // namespace turvane
