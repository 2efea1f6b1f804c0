#include "ombrisa/program/test_panel.h"

#include <QVBoxLayout>

namespace ombrisa {

namespace {

QPushButton* button(QWidget* panel, const char* name, const char* caption) {
    auto* made = new QPushButton(QString::fromUtf8(caption), panel);
    made->setObjectName(name);
    return made;
}

}  // namespace

TestPanel::TestPanel(QWidget* window, platform::Scheduler& scheduler, Game& game)
    : QGroupBox(QString::fromUtf8(kTestPanelCaption), window),
      List3(new QListWidget(this)),
      Command1(button(this, "Command1", "Using SAPI voice")),
      Command4(button(this, "Command4", "Stringing recorded stuff together")) {
    setObjectName("Frame1");
    List3->setObjectName("List3");
    auto* stack = new QVBoxLayout(this);
    for (QWidget* control : {static_cast<QWidget*>(List3), static_cast<QWidget*>(Command1),
                             static_cast<QWidget*>(Command4)})
        stack->addWidget(control);
    connect(Command1, &QPushButton::clicked, this,
            [&scheduler, &game] { scheduler.runHandler([&game] { game.Command1_Click(); }); });
    connect(Command4, &QPushButton::clicked, this,
            [&scheduler, &game] { scheduler.runHandler([&game] { game.Command4_Click(); }); });
    // Hidden before the window is first shown, so it never appears, takes
    // no focus and keeps the window's keys and strokes for the game.
    hide();
}

}  // namespace ombrisa
