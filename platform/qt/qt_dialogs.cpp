#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>

namespace platform {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QString dialogTitle() {
    return QGuiApplication::applicationDisplayName();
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
    box.exec();
}

std::string QtDialogs::inputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultText) {
    return inputBoxOrCancel(prompt, title, defaultText).value_or("");
}

std::optional<std::string> QtDialogs::inputBoxOrCancel(const std::string& prompt,
                                                       const std::string& title,
                                                       const std::string& defaultText) {
    bool ok = false;
    const QString shownTitle = title.empty() ? dialogTitle() : qs(title);
    const QString text = QInputDialog::getText(QApplication::activeWindow(), shownTitle, qs(prompt),
                                               QLineEdit::Normal, qs(defaultText), &ok);
    if (!ok) return std::nullopt;
    return text.toStdString();
}

std::optional<std::string> QtDialogs::openFile(const std::string& filter,
                                               const std::string& title) {
    QFileDialog dialog(QApplication::activeWindow(), title.empty() ? dialogTitle() : qs(title));
    dialog.setFileMode(QFileDialog::ExistingFile);  // file and path must exist
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!filter.empty()) dialog.setNameFilter(qtFileFilter(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace platform
