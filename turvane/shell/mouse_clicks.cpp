// The window's clicks. A click on the map returns to the build menu and
// describes the tile; a double click stands in for Enter during play, and
// since its first click has already left the menu that was open, it first
// puts that menu back (when nothing else has changed it since), so that it
// starts the previewed wave or buys the chosen upgrade.
#include <utility>

#include "turvane/shell/key_blocks.h"
#include "turvane/shell/mouse_exploration.h"
#include "turvane/shell/play_services.h"

namespace turvane {

namespace {

// The menu that the double click's first click found, unless a key or
// another event has moved the menu on since that click.
void reopenMenuBeforeClick(Shell& s) {
    const std::optional<ClickedMenu> click = std::exchange(s.lastClick, std::nullopt);
    if (!click) return;
    int& selected = s.state.cursor.selectedtower;
    if (s.state.menu != click->after || selected != click->selectedAfter) return;
    s.state.menu = click->before;
    selected = click->selectedBefore;
}

}  // namespace

void Form_MouseDown(Shell& s, int Button) {
    ClickedMenu click;
    click.before = s.state.menu;
    click.selectedBefore = s.state.cursor.selectedtower;
    KeyServices services = keyServices(s);
    Form_MouseDown(services, Button);
    click.after = s.state.menu;
    click.selectedAfter = s.state.cursor.selectedtower;
    s.lastClick = click;
}

void Form_DblClick(Shell& s) {
    if (s.wait.waiting()) return;
    reopenMenuBeforeClick(s);
    if (!menus::isInGame(s.state.menu.menustate)) return;
    Form_KeyDown(s, keys::kEnter, platform::NoShift);
}

}  // namespace turvane
