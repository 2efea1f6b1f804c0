// The bytes of an entry's texts in the editor's boxes. shelf.ini keeps a
// text as bytes, one per character; a box shows it as letters and gives
// back exactly the bytes it was shown from until the user changes it.
//
// A text that is valid UTF-8 shows as UTF-8, so paths of this system name
// their files; any other text is taken for 8-bit text and shows one letter
// per byte (Latin-1, as speech reads it), so "Caf\xE9" reads "Café". A
// changed text is written back in the form it was shown in: an 8-bit text
// stays 8-bit while every letter has a byte, else it becomes UTF-8.
#pragma once

#include <QLineEdit>
#include <QString>
#include <string>

namespace thezorvel {

// The letters `bytes` show as.
QString shownText(const std::string& bytes);

// A list line, made of several texts that may each be UTF-8 or 8-bit, shown
// as speech reads it: each UTF-8 sequence its letter, any other byte Latin-1.
QString shownListLine(const std::string& bytes);

// The bytes for a box's `text` that was shown from `shownFrom`.
std::string textBytes(const QString& text, const std::string& shownFrom);

// Shows `bytes` in the box and remembers them for boxBytes.
void showBytes(QLineEdit* box, const std::string& bytes);
// The bytes of the box's text: the remembered ones while the text is as shown.
std::string boxBytes(const QLineEdit* box);

}  // namespace thezorvel
