// Frame1, the developer's test panel: a spare list and two buttons that try
// out a speech voice and recorded phrases strung together. It stays hidden
// for the program's whole life; nothing a player does can show it. The
// phrase queue is not among its controls: it is the game's own
// (Game::phrases), which the tick plays without needing a window.
#pragma once

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "ombrisa/engine/game.h"
#include "platform/api/scheduler.h"

namespace ombrisa {

inline constexpr const char* kTestPanelCaption =
    "Set this frame to invisible to play with menu stuff";

class TestPanel : public QGroupBox {
  public:
    // The buttons run the game's handlers through the scheduler, as every
    // window event does.
    TestPanel(QWidget* window, platform::Scheduler& scheduler, Game& game);

    QListWidget* List3;  // no code fills or reads it
    QPushButton* Command1;
    QPushButton* Command4;
};

}  // namespace ombrisa
