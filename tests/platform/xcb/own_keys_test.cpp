// Keys the program types through XTest never reach its own key handlers,
// also when an accessibility layer holds each key for a screen reader and
// hands it back later; the player's keys typed right after still arrive.
#include <QKeyEvent>
#include <QPointer>

#include "platform/api/keys.h"
#include "platform/real/xtest_key_synth.h"
#include "tests/platform/xcb/x_window_test.h"

// Xlib's event-type macros would shadow QEvent's names below.
#undef KeyPress
#undef KeyRelease

namespace platform {
namespace {

using namespace platform::keys;

struct ActiveWindow : WindowServices {
    void setCaption(const std::string&) override {}
    std::string caption() const override { return {}; }
    bool isActive() const override { return true; }
    void minimize() override {}
};

// Keeps every key event the server sends and posts a copy back a while
// later, as the accessibility layer does while a screen reader decides
// whether it wants the key.
class HoldingLayer final : public QObject {
  public:
    int held = 0;

  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!event->spontaneous() || (type != QEvent::KeyPress && type != QEvent::KeyRelease))
            return false;
        const auto* k = static_cast<const QKeyEvent*>(event);
        auto* copy = new QKeyEvent(type, k->key(), k->modifiers(), k->nativeScanCode(),
                                   k->nativeVirtualKey(), k->nativeModifiers(), k->text(),
                                   k->isAutoRepeat(), k->count());
        ++held;
        QTimer::singleShot(300, this, [this, to = QPointer<QObject>(target), copy] {
            --held;
            if (to)
                QCoreApplication::postEvent(to, copy);
            else
                delete copy;
        });
        return true;
    }
};

TEST_F(XWindowTest, TypedChordsNeverReachTheHandlersWhicheverWayTheyComeBack) {
    ActiveWindow active;
    XTestKeySynth keys(active);
    for (const bool layer : {false, true}) {
        SCOPED_TRACE(layer ? "held and handed back" : "straight from the server");
        HoldingLayer holding;
        // Installed last, so it sees keys first, as a layer that starts
        // after the program does.
        if (layer) app_->installEventFilter(&holding);
        window_->events.clear();
        ASSERT_TRUE(keys.sendChord({kCtrl, kShift, kT}));
        key(XK_z, true);
        key(XK_z, false);
        const std::vector<std::string>& events = window_->events;
        ASSERT_TRUE(handleEventsUntil(
            [&] { return holding.held == 0 && !events.empty() && events.back() == "up 90"; }));
        handleEventsUntil([] { return false; }, 100);  // anything still on its way
        EXPECT_EQ(events, (std::vector<std::string>{"down 90", "up 90"}));
        app_->removeEventFilter(&holding);
    }
}

}  // namespace
}  // namespace platform
