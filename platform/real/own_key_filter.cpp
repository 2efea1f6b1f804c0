#include "platform/real/own_key_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include "platform/core/own_keystrokes.h"

namespace platform {

namespace {

class OwnKeyFilter final : public QObject {
  public:
    explicit OwnKeyFilter(QCoreApplication& app) : QObject(&app) { app.installEventFilter(this); }

    OwnKeystrokes typed;

  protected:
    // An application filter sees every key event before its receiver, also
    // one the accessibility layer posts again; the first sight of one of our
    // keys claims and drops it.
    bool eventFilter(QObject* target, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !typed.awaiting())
            return QObject::eventFilter(target, event);
        const auto* key = static_cast<const QKeyEvent*>(event);
        return typed.claim(key->nativeScanCode(), type == QEvent::KeyPress, key->isAutoRepeat(),
                           OwnKeystrokes::Clock::now());
    }
};

OwnKeyFilter* filter() {
    static QPointer<OwnKeyFilter> instance;
    QCoreApplication* app = QCoreApplication::instance();
    if (!instance && app) instance = new OwnKeyFilter(*app);
    return instance;
}

}  // namespace

void expectOwnKeys(const std::vector<unsigned int>& nativeKeys) {
    OwnKeyFilter* own = filter();
    if (!own) return;
    const auto now = OwnKeystrokes::Clock::now();
    for (unsigned int key : nativeKeys) own->typed.expect(key, true, now);
    for (unsigned int key : nativeKeys) own->typed.expect(key, false, now);
}

}  // namespace platform
