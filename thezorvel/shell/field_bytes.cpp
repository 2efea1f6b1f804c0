/*
 * Converts between stored bytes and the letters of a QLineEdit, keeping the original bytes in a
 * property of the box itself. No flag marks an edit: textBytes renders the remembered bytes again
 * and compares, so typing a letter and deleting it restores the original bytes.
 */
#include "thezorvel/shell/field_bytes.h"

#include <QByteArray>
#include <QVariant>

#include "platform/core/plain_text.h"

namespace thezorvel {

namespace {

// The property a box keeps the bytes of its text in.
constexpr const char* kBytesProperty = "fieldBytes";

QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string stringOf(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// UTF-8 that reads back byte for byte: no stray, overlong or surrogate bytes.
bool isUtf8(const QByteArray& bytes) {
    // A bad byte decodes to U+FFFD, which encodes as EF BF BD, so a lone E9 fails the comparison.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

bool fitsOneBytePerLetter(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) return false;
    }
    return true;
}

}  // namespace

QString shownText(const std::string& bytes) {
    const QByteArray raw = bytesOf(bytes);
    return isUtf8(raw) ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
}

QString shownListLine(const std::string& bytes) {
    return QString::fromStdString(platform::plainSpeechText(bytes));
}

std::string textBytes(const QString& text, const std::string& shownFrom) {
    if (text == shownText(shownFrom)) return shownFrom;
    // ASCII and empty texts count as UTF-8, so "Cafe" changed to "Café" ends in C3 A9.
    const bool eightBit = !isUtf8(bytesOf(shownFrom));
    if (eightBit && fitsOneBytePerLetter(text)) return stringOf(text.toLatin1());
    return stringOf(text.toUtf8());
}

void showBytes(QLineEdit* box, const std::string& bytes) {
    // setText emits textChanged at once, so the bytes go in first for a slot that calls boxBytes.
    box->setProperty(kBytesProperty, bytesOf(bytes));
    box->setText(shownText(bytes));
}

std::string boxBytes(const QLineEdit* box) {
    return textBytes(box->text(), stringOf(box->property(kBytesProperty).toByteArray()));
}

}  // namespace thezorvel
