#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>

#include "platform/qt/active_window_repair.h"

namespace platform {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QString dialogTitle() {
    return QGuiApplication::applicationDisplayName();
}

// Runs a dialog to its end; the window the focus returns to is then active
// for screen readers again, whatever popup of the dialog was open as it closed.
int runToEnd(QDialog& dialog) {
    const int result = dialog.exec();
    reactivateAfterDialog();
    return result;
}

}  // namespace

QString qtFileFilter(const std::string& filter) {
    const QStringList parts = qs(filter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        const QString shown = " (" + patterns.simplified() + ")";
        const QString description = parts[i].trimmed();
        // Qt reads the patterns from the last parentheses, so these suffice.
        filters << (description.endsWith(shown) ? description : description + shown);
    }
    return filters.join(";;");
}

void QtDialogs::messageBox(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, dialogTitle(), qs(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Messages quote words from outside (a server's reply, a file's name):
    // never read as markup.
    box.setTextFormat(Qt::PlainText);
    runToEnd(box);
}

std::string QtDialogs::inputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultText) {
    return inputBoxOrCancel(prompt, title, defaultText).value_or("");
}

std::optional<std::string> QtDialogs::inputBoxOrCancel(const std::string& prompt,
                                                       const std::string& title,
                                                       const std::string& defaultText) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title.empty() ? dialogTitle() : qs(title));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(qs(prompt));
    dialog.setTextValue(qs(defaultText));
    // A prompt may quote words from outside too.
    for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    if (runToEnd(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

std::optional<std::string> QtDialogs::openFile(const std::string& filter,
                                               const std::string& title) {
    QFileDialog dialog(QApplication::activeWindow(), title.empty() ? dialogTitle() : qs(title));
    dialog.setFileMode(QFileDialog::ExistingFile);  // file and path must exist
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!filter.empty()) dialog.setNameFilter(qtFileFilter(filter));
    if (runToEnd(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace platform
