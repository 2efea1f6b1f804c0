/*
 * Checks what a screen reader gets from a line edit through Qt's accessibility interfaces once the
 * project's factory is installed. Most tests put text in the fixture's box, ask for its interface
 * and compare the answers with the box itself, with a table, or with the interface Qt makes for a
 * twin box. Text lookups go through ask(), which puts a time limit on each one; a few call
 * textSpan directly for texts a box cannot hold. Ranges are in UTF-16 units with the end left out.
 */
#include "platform/qt/line_edit_accessible.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QInputDialog>
#include <QIntValidator>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/text_boundaries.h"
#include "tests/platform/qt_app.h"
#include "tests/support/hang_guard.h"

namespace platform {
namespace {

using Boundary = QAccessible::TextBoundaryType;
constexpr Boundary CharBoundary = QAccessible::CharBoundary;
constexpr Boundary WordBoundary = QAccessible::WordBoundary;
constexpr Boundary SentenceBoundary = QAccessible::SentenceBoundary;
constexpr Boundary ParagraphBoundary = QAccessible::ParagraphBoundary;
constexpr Boundary LineBoundary = QAccessible::LineBoundary;
constexpr Boundary NoBoundary = QAccessible::NoBoundary;

// A lookup that never answers ends the test process within seconds: a
// failure, never a suite that hangs.
constexpr unsigned kLookupSeconds = 10;

// These names also go into the names of the table's tests, where googletest accepts letters,
// digits and underscores, so a new kind needs a name made of those. The question mark is for a
// value outside the switch.
const char* boundaryName(Boundary b) {
    switch (b) {
        case CharBoundary:
            return "char";
        case WordBoundary:
            return "word";
        case SentenceBoundary:
            return "sentence";
        case ParagraphBoundary:
            return "paragraph";
        case LineBoundary:
            return "line";
        case NoBoundary:
            return "none";
    }
    return "?";
}

const char* sideName(TextSide side) {
    return side == TextSide::Before ? "before" : side == TextSide::At ? "at" : "after";
}

// A text as UTF-16, the unit of every offset here.
QString u16(const char16_t* text) {
    return QString::fromUtf16(text);
}

// An item of text with its half-open range. An empty item still has a place, such as 4-4 at the
// end of "Beta", while -1 to -1 says the offset was outside the text; comparing all three fields
// keeps the two apart.
struct Answer {
    QString text;
    int start;
    int end;
    bool operator==(const Answer&) const = default;
};

// Lets googletest print an answer as text and range when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Answer& a) {
    return out << '"' << a.text.toStdString() << "\" " << a.start << '-' << a.end;
}

// One lookup through the box's accessible interface, as Qt's AT-SPI bridge
// makes it for GetTextBefore/At/AfterOffset.
Answer ask(QAccessibleTextInterface* text, Boundary boundary, TextSide side, int offset) {
    // The guard lives until the function returns, so every lookup has its own limit however many a
    // test makes.
    test_support::HangGuard guard(kLookupSeconds);
    // No right answer holds -2: ranges start at 0 and a refusal is -1. A lookup that forgets to
    // set its outputs therefore fails the comparison.
    int start = -2;
    int end = -2;
    QString found;
    switch (side) {
        case TextSide::Before:
            found = text->textBeforeOffset(offset, boundary, &start, &end);
            break;
        case TextSide::At:
            found = text->textAtOffset(offset, boundary, &start, &end);
            break;
        case TextSide::After:
            found = text->textAfterOffset(offset, boundary, &start, &end);
            break;
    }
    return {found, start, end};
}

// Gives each test a fresh window with a labelled box in it. Base classes are constructed before
// members, so WithQtApp has done its part before the first widget is made.
class LineEditAccessibleTest : public ::testing::Test, public test::WithQtApp {
  protected:
    LineEditAccessibleTest() {
        // Comes before anything asks for the box's interface, because Qt keeps the interface it
        // first made for an object and would go on handing that one out.
        installLineEditAccessible();
        layout.addWidget(&label);
        layout.addWidget(&box);
        label.setBuddy(&box);
        window.resize(400, 80);
        window.show();
    }

    // The interface belongs to Qt, which keeps it for as long as the box lives, so tests never
    // delete it and may hold the pointer while the box changes.
    QAccessibleInterface* accessible() { return QAccessible::queryAccessibleInterface(&box); }
    QAccessibleTextInterface* textOf() { return accessible()->textInterface(); }

    // The order of these members matters. The layout makes label and box children of window, and a
    // widget deletes the children it still has. Members are destroyed in reverse order, so the
    // children have left the window before it goes; were window declared last, it would delete
    // objects that are part of the fixture.
    QWidget window;
    QVBoxLayout layout{&window};
    QLabel label{"Entry &name:"};
    QLineEdit box;
};

// --- every box gets the project's interface ---

TEST_F(LineEditAccessibleTest, ABoxReadsThroughTheProjectsInterface) {
    QAccessibleInterface* a = accessible();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(dynamic_cast<LineEditAccessible*>(a), nullptr);
    EXPECT_NE(a->textInterface(), nullptr);
    EXPECT_NE(a->editableTextInterface(), nullptr);
}

TEST_F(LineEditAccessibleTest, InstallingAgainChangesNothing) {
    // The fixture has installed the factory already, so these are the second and third times.
    installLineEditAccessible();
    installLineEditAccessible();
    QLineEdit other;
    EXPECT_NE(dynamic_cast<LineEditAccessible*>(QAccessible::queryAccessibleInterface(&other)),
              nullptr);
}

// A box of a class of its own (QFileDialog's name box is one) is a QLineEdit too.
class OwnLineEdit final : public QLineEdit {
    Q_OBJECT
};

// Q_OBJECT gives the class a meta-object and a class name of its own, so a factory that compared
// the object's own class name with "QLineEdit" and looked no further would miss it. The label at
// the end checks the opposite, that the factory does not claim other widgets.
TEST_F(LineEditAccessibleTest, ABoxOfAClassOfItsOwnToo) {
    OwnLineEdit own;
    EXPECT_NE(dynamic_cast<LineEditAccessible*>(QAccessible::queryAccessibleInterface(&own)),
              nullptr);
    QComboBox combo;
    combo.setEditable(true);
    ASSERT_NE(combo.lineEdit(), nullptr);
    EXPECT_NE(
        dynamic_cast<LineEditAccessible*>(QAccessible::queryAccessibleInterface(combo.lineEdit())),
        nullptr);
    QLabel notABox;
    EXPECT_EQ(dynamic_cast<LineEditAccessible*>(QAccessible::queryAccessibleInterface(&notABox)),
              nullptr);
}

// Every box of every lookup kind answers, so that a dialog's box can be read
// word by word.
void expectReadable(QLineEdit* box) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    // An ASSERT in a helper leaves the helper alone; the calling test goes on, already marked as
    // failed.
    ASSERT_NE(dynamic_cast<LineEditAccessible*>(a), nullptr) << box->metaObject()->className();
    QAccessibleTextInterface* text = a->textInterface();
    const int length = text->characterCount();
    // The answers are thrown away here: what counts is that each lookup returns, from the offset
    // -1 to one past the end.
    for (Boundary b : {CharBoundary, WordBoundary, SentenceBoundary, LineBoundary}) {
        for (TextSide side : {TextSide::Before, TextSide::At, TextSide::After}) {
            for (int offset = -1; offset <= length + 1; ++offset) ask(text, b, side, offset);
        }
    }
    // The offset after the last character, where the caret stands after typing, must still belong
    // to the last word.
    EXPECT_EQ(ask(text, WordBoundary, TextSide::At, length).end, length);
}

TEST_F(LineEditAccessibleTest, TheInputDialogsBoxReadsWordByWord) {
    QtDialogs dialogs;
    bool seen = false;
    // inputBox does not return until its dialog closes, so the checks are queued before the call
    // and run inside the dialog's own event loop. Queued after it, they would come too late to
    // find an active dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* input = dialog->findChild<QLineEdit*>();
        ASSERT_NE(input, nullptr);
        expectReadable(input);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(input);
        EXPECT_EQ(a->text(QAccessible::Name), "Save as?") << "named by its prompt";
        int start = 0;
        int end = 0;
        EXPECT_EQ(a->textInterface()->textAtOffset(4, WordBoundary, &start, &end), "Beta");
        // Set after the checks, so the test also fails when the timer never fired or an ASSERT
        // left the lambda early.
        seen = true;
        dialog->accept();
    });
    EXPECT_EQ(dialogs.inputBox("Save as?", "Save", "Beta"), "Beta");
    EXPECT_TRUE(seen);
}

TEST_F(LineEditAccessibleTest, TheFileDialogsBoxesReadWordByWord) {
    QFileDialog dialog(nullptr, "Open");
    // A native dialog has no Qt child widgets, so findChildren would come back empty.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    const QList<QLineEdit*> boxes = dialog.findChildren<QLineEdit*>();
    ASSERT_FALSE(boxes.isEmpty());
    for (QLineEdit* b : boxes) {
        b->setText("Beta gamma");
        expectReadable(b);
    }
}

// --- the lookups: each kind, each side, each offset ---

struct Lookup {
    QString text;
    Boundary boundary;
    TextSide side;
    // -1 asks at the end of the text and -2 at the caret, as Qt's text interface has it; anything
    // lower is outside the text.
    int offset;
    Answer expected;
};

// googletest finds this overload by the argument's type and uses it to describe a failing row, in
// place of a dump of its bytes.
void PrintTo(const Lookup& l, std::ostream* out) {
    *out << boundaryName(l.boundary) << ' ' << sideName(l.side) << ' ' << l.offset << " in \""
         << l.text.toStdString() << '"';
}

// "Hi, wörld. Ça va? 😀 ok": UTF-16 offsets
//   H0 i1 ,2 _3 w4 ö5 r6 l7 d8 .9 _10 Ç11 a12 _13 v14 a15 ?16 _17 😀18-19 _20 o21 k22; 23 long.
// Words begin at 0, 4, 11, 14 and 21 (the emoji begins none); sentences at 0, 11 and 18.
const QString kMixed = u16(u"Hi, wörld. Ça va? 😀 ok");
const QString kBeta = QStringLiteral("Beta");
const QString kEmpty;
const TextSide Before = TextSide::Before;
const TextSide At = TextSide::At;
const TextSide After = TextSide::After;
// The answer for an offset outside the text. It differs from the 0-0 of an empty box, where the
// offset is valid but there is nothing to read.
const Answer kNone{QString(), -1, -1};

// Cuts the expected text out of the range, so a row cannot hold a text and offsets that disagree.
Answer span(const QString& text, int start, int end) {
    return {text.mid(start, end - start), start, end};
}

// A letter of Devanagari, Bengali, Oriya, Tamil, Thai, Khmer or Myanmar, then
// a character beyond U+FFFF: an emoji, U+1D400 and U+20000 (CJK Extension B).
std::vector<QString> lettersBeforeWideCharacters() {
    // Seven letters with three wide characters each give 21 texts. Each is three units long: the
    // letter at 0 and the surrogate pair at 1 and 2.
    std::vector<QString> texts;
    for (const char16_t* letter : {u"क", u"ক", u"କ", u"க", u"ก", u"ក", u"က"}) {
        for (const char16_t* wide : {u"\U0001F600", u"\U0001D400", u"\U00020000"}) {
            texts.push_back(u16(letter) + u16(wide));
        }
    }
    return texts;
}

std::vector<Lookup> lookups() {
    // Before and After are counted from the item that holds the offset, not from the offset. In
    // kMixed, offset 5 is inside the word 4-11, so the word before is 0-4 and the one after 11-14.
    // At the very end the kinds differ: offset 4 of "Beta" still belongs to the word 0-4, but as a
    // character it is the empty 4-4, so the character before it is 3-4. A row's position is part
    // of its test's name, so a row put in the middle renames those after it.
    std::vector<Lookup> table = {
        // One word: its end asked for (Ctrl+Right's caret) is what froze Qt's own.
        {kBeta, WordBoundary, At, 0, span(kBeta, 0, 4)},
        {kBeta, WordBoundary, At, 2, span(kBeta, 0, 4)},
        {kBeta, WordBoundary, At, 4, span(kBeta, 0, 4)},
        {kBeta, WordBoundary, At, -1, span(kBeta, 0, 4)},
        {kBeta, WordBoundary, Before, 4, span(kBeta, 0, 0)},
        {kBeta, WordBoundary, Before, 0, span(kBeta, 0, 0)},
        {kBeta, WordBoundary, After, 0, span(kBeta, 4, 4)},
        {kBeta, WordBoundary, After, 4, span(kBeta, 4, 4)},
        {kBeta, WordBoundary, At, 5, kNone},
        {kBeta, WordBoundary, Before, 5, kNone},
        {kBeta, WordBoundary, After, 5, kNone},
        {kBeta, WordBoundary, At, -3, kNone},
        {kBeta, SentenceBoundary, At, 4, span(kBeta, 0, 4)},
        {kBeta, SentenceBoundary, At, -1, span(kBeta, 0, 4)},
        {kBeta, LineBoundary, At, 4, span(kBeta, 0, 4)},
        {kBeta, LineBoundary, Before, 2, span(kBeta, 0, 0)},
        {kBeta, LineBoundary, After, 2, span(kBeta, 4, 4)},
        {kBeta, CharBoundary, At, 0, span(kBeta, 0, 1)},
        {kBeta, CharBoundary, At, 3, span(kBeta, 3, 4)},
        {kBeta, CharBoundary, At, 4, span(kBeta, 4, 4)},
        {kBeta, CharBoundary, At, -1, span(kBeta, 4, 4)},
        {kBeta, CharBoundary, Before, 4, span(kBeta, 3, 4)},
        {kBeta, CharBoundary, Before, 0, span(kBeta, 0, 0)},
        {kBeta, CharBoundary, After, 0, span(kBeta, 1, 2)},
        {kBeta, CharBoundary, After, 3, span(kBeta, 4, 4)},
        {kBeta, CharBoundary, After, 4, span(kBeta, 4, 4)},
        {kBeta, CharBoundary, At, 5, kNone},
        {kBeta, NoBoundary, At, 2, span(kBeta, 0, 4)},

        // Words run from a word's start to the next's, punctuation and blanks with them.
        {kMixed, WordBoundary, At, 0, span(kMixed, 0, 4)},
        {kMixed, WordBoundary, At, 3, span(kMixed, 0, 4)},
        {kMixed, WordBoundary, At, 4, span(kMixed, 4, 11)},
        {kMixed, WordBoundary, At, 5, span(kMixed, 4, 11)},
        {kMixed, WordBoundary, At, 10, span(kMixed, 4, 11)},
        {kMixed, WordBoundary, At, 12, span(kMixed, 11, 14)},
        {kMixed, WordBoundary, At, 19, span(kMixed, 14, 21)},
        {kMixed, WordBoundary, At, 22, span(kMixed, 21, 23)},
        {kMixed, WordBoundary, At, 23, span(kMixed, 21, 23)},
        {kMixed, WordBoundary, At, 24, kNone},
        {kMixed, WordBoundary, Before, 0, span(kMixed, 0, 0)},
        {kMixed, WordBoundary, Before, 3, span(kMixed, 0, 0)},
        {kMixed, WordBoundary, Before, 5, span(kMixed, 0, 4)},
        {kMixed, WordBoundary, Before, 11, span(kMixed, 4, 11)},
        {kMixed, WordBoundary, Before, 23, span(kMixed, 14, 21)},
        {kMixed, WordBoundary, After, 0, span(kMixed, 4, 11)},
        {kMixed, WordBoundary, After, 5, span(kMixed, 11, 14)},
        {kMixed, WordBoundary, After, 14, span(kMixed, 21, 23)},
        {kMixed, WordBoundary, After, 21, span(kMixed, 23, 23)},
        {kMixed, WordBoundary, After, 23, span(kMixed, 23, 23)},
        // Sentences.
        {kMixed, SentenceBoundary, At, 0, span(kMixed, 0, 11)},
        {kMixed, SentenceBoundary, At, 10, span(kMixed, 0, 11)},
        {kMixed, SentenceBoundary, At, 11, span(kMixed, 11, 18)},
        {kMixed, SentenceBoundary, At, 19, span(kMixed, 18, 23)},
        {kMixed, SentenceBoundary, At, 23, span(kMixed, 18, 23)},
        {kMixed, SentenceBoundary, Before, 5, span(kMixed, 0, 0)},
        {kMixed, SentenceBoundary, Before, 12, span(kMixed, 0, 11)},
        {kMixed, SentenceBoundary, Before, 23, span(kMixed, 11, 18)},
        {kMixed, SentenceBoundary, After, 0, span(kMixed, 11, 18)},
        {kMixed, SentenceBoundary, After, 11, span(kMixed, 18, 23)},
        {kMixed, SentenceBoundary, After, 20, span(kMixed, 23, 23)},
        {kMixed, SentenceBoundary, At, -2 - 1, kNone},
        // One line: the whole box.
        {kMixed, LineBoundary, At, 0, span(kMixed, 0, 23)},
        {kMixed, LineBoundary, At, 23, span(kMixed, 0, 23)},
        {kMixed, LineBoundary, Before, 23, span(kMixed, 0, 0)},
        {kMixed, LineBoundary, After, 0, span(kMixed, 23, 23)},
        {kMixed, LineBoundary, At, 24, kNone},
        {kMixed, ParagraphBoundary, At, 12, span(kMixed, 0, 23)},
        // Characters: the emoji is one, two UTF-16 units long.
        {kMixed, CharBoundary, At, 5, span(kMixed, 5, 6)},
        {kMixed, CharBoundary, At, 18, span(kMixed, 18, 20)},
        {kMixed, CharBoundary, At, 19, span(kMixed, 18, 20)},
        {kMixed, CharBoundary, At, 20, span(kMixed, 20, 21)},
        {kMixed, CharBoundary, At, 23, span(kMixed, 23, 23)},
        {kMixed, CharBoundary, Before, 20, span(kMixed, 18, 20)},
        {kMixed, CharBoundary, Before, 23, span(kMixed, 22, 23)},
        {kMixed, CharBoundary, After, 17, span(kMixed, 18, 20)},
        {kMixed, CharBoundary, After, 18, span(kMixed, 20, 21)},
        {kMixed, CharBoundary, After, 22, span(kMixed, 23, 23)},
        {kMixed, CharBoundary, At, 24, kNone},
        {kMixed, CharBoundary, At, -5, kNone},
    };
    // After a letter of these scripts Qt 6.4's grapheme finder also breaks
    // inside a surrogate pair that follows: an emoji, a mathematical letter,
    // a CJK Extension B ideograph. Each stays one character (units 1-2).
    for (const QString& text : lettersBeforeWideCharacters()) {
        table.push_back({text, CharBoundary, At, 1, span(text, 1, 3)});
        table.push_back({text, CharBoundary, At, 2, span(text, 1, 3)});
        table.push_back({text, CharBoundary, Before, 3, span(text, 1, 3)});
        // Offset 2 is the second half of the pair and so belongs to the character 1-3; what comes
        // before is the letter at 0-1, not the first half of the pair.
        table.push_back({text, CharBoundary, Before, 2, span(text, 0, 1)});
        table.push_back({text, CharBoundary, After, 0, span(text, 1, 3)});
        table.push_back({text, CharBoundary, After, 1, span(text, 3, 3)});
    }
    // An empty box: nothing at its one offset, nothing beyond it.
    for (Boundary b : {CharBoundary, WordBoundary, SentenceBoundary, LineBoundary, NoBoundary}) {
        for (TextSide side : {Before, At, After}) {
            table.push_back({kEmpty, b, side, 0, {QString(), 0, 0}});
            // -1 means the end of the text, which is 0 here, so it must answer the same as offset
            // 0.
            table.push_back({kEmpty, b, side, -1, {QString(), 0, 0}});
            table.push_back({kEmpty, b, side, 1, kNone});
            table.push_back({kEmpty, b, side, -7, kNone});
        }
    }
    return table;
}

// Takes the fixture along, so each row is a test with a new window and box and no state passes
// from one row to the next.
class LookupTable : public LineEditAccessibleTest, public ::testing::WithParamInterface<Lookup> {};

TEST_P(LookupTable, AnswersPromptlyAndRight) {
    const Lookup& l = GetParam();
    box.setText(l.text);
    // Had the box altered the text on its way in, the row's offsets would point at other
    // characters, so the lookup is not tried.
    ASSERT_EQ(box.text(), l.text);
    EXPECT_EQ(ask(textOf(), l.boundary, l.side, l.offset), l.expected);
}

// Named for what each asks: "12_word_at_4" is the table's 12th, the word at offset 4.
std::string lookupName(const ::testing::TestParamInfo<Lookup>& info) {
    const Lookup& l = info.param;
    // The index, counted from 0, keeps the names unique even where two rows ask the same of
    // different texts. A minus sign is not allowed in a test name, so -1 is written "minus1"; the
    // first row is "0_word_at_0".
    return std::to_string(info.index) + '_' + boundaryName(l.boundary) + '_' + sideName(l.side) +
           '_' + (l.offset < 0 ? "minus" : "") + std::to_string(std::abs(l.offset));
}

// googletest builds the table before it runs the first test, so lookups() works on plain text and
// has no box to ask.
INSTANTIATE_TEST_SUITE_P(Boxes, LookupTable, ::testing::ValuesIn(lookups()), lookupName);

// Every kind, side and offset from before the start to past the end ends,
// and what it gives lies in the text and is the text there.
TEST_F(LineEditAccessibleTest, EveryLookupEndsAndAgreesWithTheText) {
    // Each text strains a different rule: nothing to find, blanks at both ends, punctuation
    // without a word, accents that join the letter before them, neighbouring surrogate pairs, and
    // a script that puts no blanks between words.
    std::vector<QString> texts = {kEmpty,
                                  kBeta,
                                  kMixed,
                                  u16(u"  Beta  "),
                                  u16(u"..."),
                                  u16(u"Cafe\u0301 o\u0308k"),
                                  u16(u"\U0001F600\U0001F600"),
                                  u16(u"日本語のテキスト。次の文。"),
                                  QStringLiteral("a")};
    // Wide characters after the scripts Qt tailors, alone and amid words.
    for (const QString& text : lettersBeforeWideCharacters()) {
        texts.push_back(text);
        texts.push_back(text + text + u16(u" ok. Next") + text);
    }
    for (const QString& text : texts) {
        box.setText(text);
        QAccessibleTextInterface* t = textOf();
        const int length = static_cast<int>(text.size());
        for (Boundary b : {CharBoundary, WordBoundary, SentenceBoundary, ParagraphBoundary,
                           LineBoundary, NoBoundary}) {
            for (TextSide side : {Before, At, After}) {
                // Starts one below -2, the lowest offset with a meaning, and goes two past the
                // end, so both refusals are tried on every text.
                for (int offset = -3; offset <= length + 2; ++offset) {
                    const Answer a = ask(t, b, side, offset);
                    // The checks below print bare numbers; the trace adds the kind, side, offset
                    // and text to any failure until the end of this pass.
                    SCOPED_TRACE(testing::Message()
                                 << boundaryName(b) << ' ' << sideName(side) << ' ' << offset
                                 << " in " << text.toStdString());
                    // -1 is the end of the text, -2 the caret (at the end after setText).
                    if (offset < -2 || offset > length) {
                        EXPECT_EQ(a, kNone);
                        continue;
                    }
                    ASSERT_GE(a.start, 0);
                    ASSERT_LE(a.start, a.end);
                    ASSERT_LE(a.end, length);
                    EXPECT_EQ(a.text, text.mid(a.start, a.end - a.start));
                    // An item never splits a surrogate pair.
                    for (int edge : {a.start, a.end}) {
                        if (edge > 0 && edge < length) {
                            EXPECT_FALSE(text[edge].isLowSurrogate()) << edge;
                        }
                    }
                    // Of the negative offsets, -1 and -2 get this far, and both stand for the end
                    // of the text here.
                    const int at = offset < 0 ? length : offset;
                    if (side == At) {
                        EXPECT_LE(a.start, at);
                        // The end is exclusive, so the offset must lie below it. The end of the
                        // text is the exception: at offset 4 of "Beta" the word is 0-4 and the
                        // character 4-4, and both end at the length.
                        EXPECT_TRUE(at < a.end || (at == length && a.end == length));
                    }
                    if (side == Before) {
                        // The item may end short of the offset: before 5 in kMixed is the word
                        // 0-4, because the word holding 5 begins at 4.
                        EXPECT_LE(a.end, at);
                    }
                    if (side == After) {
                        EXPECT_GE(a.start, at);
                    }
                }
            }
        }
    }
}

// The items of each kind, read one after another from the start as a screen
// reader walks a box, cover the text once and reach its end.
TEST_F(LineEditAccessibleTest, ItemsFollowEachOtherToTheEnd) {
    box.setText(kMixed);
    QAccessibleTextInterface* t = textOf();
    for (Boundary b : {CharBoundary, WordBoundary, SentenceBoundary, LineBoundary}) {
        SCOPED_TRACE(boundaryName(b));
        QString read;
        int offset = 0;
        std::vector<int> starts;
        // An item is at least one unit long, so as many steps as the text has units are enough;
        // the count ends the walk even if the offset failed to reach the end.
        for (int step = 0; step <= kMixed.size() && offset < kMixed.size(); ++step) {
            const Answer a = ask(t, b, At, offset);
            // The walk lands on the start of an item each time, so an answer that starts elsewhere
            // would mean a gap or an overlap.
            ASSERT_EQ(a.start, offset);
            ASSERT_GT(a.end, a.start);
            read += a.text;
            starts.push_back(a.start);
            // The next item must begin where this one ends. For the last word, 21-23, that is the
            // empty item 23-23.
            EXPECT_EQ(ask(t, b, After, offset).start, a.end);
            offset = a.end;
        }
        EXPECT_EQ(read, kMixed);
        if (b == WordBoundary) {
            EXPECT_EQ(starts, (std::vector<int>{0, 4, 11, 14, 21}));
        }
        if (b == SentenceBoundary) {
            EXPECT_EQ(starts, (std::vector<int>{0, 11, 18}));
        }
    }
}

TEST(TextSpan, LinesRunToTheNextLineStartWithTheirLineFeed) {
    // Six units make three lines: 0-3, 3-6 and an empty one at 6-6. The line feed at offset 2
    // belongs to the line it ends. Offset 6 is on the empty line, so the line before it is 3-6,
    // and offset 7 is past the text and gets a default TextSpan.
    const QString text = QStringLiteral("ab\ncd\n");  // a QLineEdit has no line feeds
    EXPECT_EQ(textSpan(text, LineBoundary, At, 0), (TextSpan{0, 3}));
    EXPECT_EQ(textSpan(text, LineBoundary, At, 2), (TextSpan{0, 3}));
    EXPECT_EQ(textSpan(text, LineBoundary, At, 3), (TextSpan{3, 6}));
    EXPECT_EQ(textSpan(text, LineBoundary, At, 6), (TextSpan{6, 6})) << "the empty last line";
    EXPECT_EQ(textSpan(text, LineBoundary, Before, 4), (TextSpan{0, 3}));
    EXPECT_EQ(textSpan(text, LineBoundary, Before, 6), (TextSpan{3, 6}));
    EXPECT_EQ(textSpan(text, LineBoundary, After, 1), (TextSpan{3, 6}));
    EXPECT_EQ(textSpan(text, LineBoundary, After, 4), (TextSpan{6, 6}));
    EXPECT_EQ(textSpan(text, LineBoundary, At, 7), TextSpan{});
}

TEST(TextSpan, ALongTextAnswersAtOnce) {
    const QString text = QStringLiteral("word, ").repeated(5000);  // QLineEdit's 32767 at most
    // One guard covers all 60 lookups together: five offsets, four kinds and three sides.
    test_support::HangGuard guard(kLookupSeconds);
    for (int offset : {0, 1, 14999, 29999, 30000}) {
        for (Boundary b : {CharBoundary, WordBoundary, SentenceBoundary, LineBoundary}) {
            for (TextSide side : {Before, At, After}) textSpan(text, b, side, offset);
        }
    }
    // Each repeat is 6 units, so the text is 30000 long and its last word starts at 4999 * 6 =
    // 29994.
    EXPECT_EQ(textSpan(text, WordBoundary, At, 30000), (TextSpan{29994, 30000}));
}

// --- a password box reads as what it shows ---

TEST_F(LineEditAccessibleTest, APasswordBoxNeverGivesItsText) {
    box.setEchoMode(QLineEdit::Password);
    box.setText("secret words");
    QAccessibleInterface* a = accessible();
    QAccessibleTextInterface* t = a->textInterface();
    const QString shown = box.displayText();
    // If the box showed its real text, the comparisons with shown below would prove nothing, so
    // the test stops here.
    ASSERT_NE(shown, box.text());
    EXPECT_EQ(t->characterCount(), shown.size());
    EXPECT_EQ(t->text(0, -1), shown);
    EXPECT_EQ(a->text(QAccessible::Value), shown);
    for (Boundary b : {CharBoundary, WordBoundary, SentenceBoundary, LineBoundary, NoBoundary}) {
        for (TextSide side : {Before, At, After}) {
            for (int offset = -1; offset <= shown.size(); ++offset) {
                const Answer answer = ask(t, b, side, offset);
                // The hidden text has an s in both its words and the mask has none, so a single s
                // in an answer means the real text came through.
                EXPECT_FALSE(answer.text.contains(QLatin1Char('s'))) << answer;
                EXPECT_TRUE(shown.contains(answer.text));
            }
        }
    }
    EXPECT_TRUE(a->state().passwordEdit);

    // Now the box shows nothing, and the same interface must follow at once. The caret reads 0
    // although the box's own stands after the twelve hidden characters; any other number would
    // give their count away.
    box.setEchoMode(QLineEdit::NoEcho);
    EXPECT_EQ(t->characterCount(), 0);
    EXPECT_EQ(t->text(0, -1), "");
    EXPECT_EQ(t->cursorPosition(), 0);
    EXPECT_EQ(ask(t, WordBoundary, At, 0), (Answer{QString(), 0, 0}));
    EXPECT_FALSE(a->text(QAccessible::Value).contains("secret"));
}

// --- everything else a screen reader reads, as Qt's own interface gives it ---

TEST_F(LineEditAccessibleTest, NameRoleDescriptionAndValue) {
    box.setText("Beta");
    QAccessibleInterface* a = accessible();
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    // The ampersand in the label marks a shortcut and is not part of the spoken name. An
    // accessible name set on the box itself takes the label's place further down.
    EXPECT_EQ(a->text(QAccessible::Name), "Entry name:") << "named by its label";
    EXPECT_EQ(a->text(QAccessible::Value), "Beta");
    box.setAccessibleName("Entry name");
    EXPECT_EQ(a->text(QAccessible::Name), "Entry name");
    box.setAccessibleDescription("What the entry is called");
    EXPECT_EQ(a->text(QAccessible::Description), "What the entry is called");
    EXPECT_NE(a->actionInterface(), nullptr);
    EXPECT_EQ(a->valueInterface(), nullptr) << "Qt's own has none either";
    ASSERT_NE(a->parent(), nullptr);
    // The layout that holds the box is no widget, so the parent is the window.
    EXPECT_EQ(a->parent()->object(), &window);
}

TEST_F(LineEditAccessibleTest, States) {
    QAccessibleInterface* a = accessible();
    QAccessible::State s = a->state();
    EXPECT_TRUE(s.focusable);
    EXPECT_TRUE(s.editable);
    EXPECT_FALSE(s.readOnly);
    EXPECT_TRUE(s.selectableText);
    EXPECT_FALSE(s.passwordEdit);
    EXPECT_FALSE(s.multiLine);
    box.setReadOnly(true);
    // A State is a copy of the flags as they were when asked for, so it has to be fetched again
    // after the box changes.
    s = a->state();
    EXPECT_TRUE(s.readOnly);
    EXPECT_FALSE(s.editable);
    box.setCompleter(new QCompleter(QStringList{"Beta"}, &box));
    EXPECT_TRUE(a->state().supportsAutoCompletion);
}

// Qt's own interface, made for a box while the project's is not installed,
// and the project's for a twin box say the same of everything but lookups.
TEST_F(LineEditAccessibleTest, SaysWhatQtsOwnSays) {
    // With the factory removed, the first query for the twin makes Qt's own interface, and Qt
    // keeps that one for the twin even after the factory is back. The query for the twin therefore
    // has to fall between the removal and the installation.
    QAccessible::removeFactory(lineEditAccessibleFactory);
    QWidget twinWindow;
    QVBoxLayout twinLayout(&twinWindow);
    QLabel twinLabel("Entry &name:");
    QLineEdit twin;
    twinLayout.addWidget(&twinLabel);
    twinLayout.addWidget(&twin);
    twinLabel.setBuddy(&twin);
    twinWindow.resize(400, 80);
    twinWindow.show();

    for (QLineEdit* b : {&box, &twin}) {
        b->setText("Beta gamma");
        b->setToolTip("tip");
        b->setPlaceholderText("placeholder");
        // setSelection takes a start and a length, so both boxes have 2-6 selected.
        b->setSelection(2, 4);
    }
    QAccessibleInterface* stock = QAccessible::queryAccessibleInterface(&twin);
    // Put back before the first ASSERT, so that a failure there cannot leave the factory out for
    // the tests that follow.
    QAccessible::installFactory(lineEditAccessibleFactory);
    QAccessibleInterface* ours = accessible();
    // Makes sure two different interfaces are compared; otherwise the rest would match without
    // showing anything.
    ASSERT_EQ(dynamic_cast<LineEditAccessible*>(stock), nullptr);
    ASSERT_NE(dynamic_cast<LineEditAccessible*>(ours), nullptr);

    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                QAccessible::Help, QAccessible::Accelerator}) {
        EXPECT_EQ(ours->text(t), stock->text(t)) << t;
    }
    EXPECT_EQ(ours->role(), stock->role());
    const QAccessible::State s = stock->state();
    const QAccessible::State o = ours->state();
    EXPECT_EQ(o.focusable, s.focusable);
    EXPECT_EQ(o.focused, s.focused);
    EXPECT_EQ(o.editable, s.editable);
    EXPECT_EQ(o.readOnly, s.readOnly);
    EXPECT_EQ(o.selectableText, s.selectableText);
    EXPECT_EQ(o.passwordEdit, s.passwordEdit);
    EXPECT_EQ(o.invisible, s.invisible);
    EXPECT_EQ(o.disabled, s.disabled);
    EXPECT_EQ(ours->childCount(), stock->childCount());
    // Sizes alone are compared, as the two windows may stand at different places on the screen.
    EXPECT_EQ(ours->rect().size(), stock->rect().size());
    EXPECT_EQ(ours->actionInterface()->actionNames(), stock->actionInterface()->actionNames());
    // Each box is tied to a label of its own, so the relations can match in number but not in the
    // objects they name.
    EXPECT_EQ(ours->relations(QAccessible::Label).size(),
              stock->relations(QAccessible::Label).size());

    QAccessibleTextInterface* st = stock->textInterface();
    QAccessibleTextInterface* ot = ours->textInterface();
    EXPECT_EQ(ot->characterCount(), st->characterCount());
    EXPECT_EQ(ot->text(0, 10), st->text(0, 10));
    EXPECT_EQ(ot->text(3, 7), st->text(3, 7));
    EXPECT_EQ(ot->cursorPosition(), st->cursorPosition());
    EXPECT_EQ(ot->selectionCount(), st->selectionCount());
    int ss = 0, se = 0, os = 0, oe = 0;
    st->selection(0, &ss, &se);
    ot->selection(0, &os, &oe);
    EXPECT_EQ(os, ss);
    EXPECT_EQ(oe, se);
    // Qt's bridge speaks on the box's own events, whichever interface is in place.
    EXPECT_EQ(ours->object(), &box);
}

TEST_F(LineEditAccessibleTest, CaretAndSelection) {
    box.setText("Beta gamma");
    QAccessibleTextInterface* t = textOf();
    t->setCursorPosition(3);
    EXPECT_EQ(t->cursorPosition(), 3);
    EXPECT_EQ(box.cursorPosition(), 3);
    // Positions outside the text are moved to its nearest end: 99 becomes 10, the length, and -4
    // becomes 0.
    t->setCursorPosition(99);
    EXPECT_EQ(t->cursorPosition(), 10);
    t->setCursorPosition(-4);
    EXPECT_EQ(t->cursorPosition(), 0);

    int start = 0;
    int end = 0;
    EXPECT_EQ(t->selectionCount(), 0);
    t->selection(0, &start, &end);
    EXPECT_EQ(start, -1) << "none: Qt's bridge answers the caret";
    // This call takes a start and an end, unlike QLineEdit's own setSelection with its length: 5
    // and 10 select the five letters of "gamma".
    t->setSelection(0, 5, 10);
    EXPECT_EQ(box.selectedText(), "gamma");
    EXPECT_EQ(t->selectionCount(), 1);
    t->selection(0, &start, &end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 10);
    t->setSelection(1, 0, 2);  // one selection at most
    EXPECT_EQ(box.selectedText(), "gamma");
    t->removeSelection(0);
    EXPECT_EQ(t->selectionCount(), 0);
    t->addSelection(0, 4);
    EXPECT_EQ(box.selectedText(), "Beta");
    t->setSelection(0, 10, 5);  // backwards
    EXPECT_EQ(box.selectedText(), "gamma");
    // The second offset is where the caret goes, so a backwards selection covers the same letters
    // but leaves the caret at 5.
    EXPECT_EQ(box.cursorPosition(), 5);
    t->setSelection(0, -3, 99);
    EXPECT_EQ(box.selectedText(), "Beta gamma");
    t->scrollToSubstring(5, 10);
    EXPECT_EQ(box.cursorPosition(), 5);
}

TEST_F(LineEditAccessibleTest, TextAttributesCoverTheText) {
    box.setText("Beta");
    QFont font = box.font();
    font.setBold(true);
    box.setFont(font);
    int start = -2;
    int end = -2;
    const QString attributes = textOf()->attributes(2, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    EXPECT_TRUE(attributes.contains("font-weight:bold")) << attributes.toStdString();
    for (const QString& attribute : attributes.split(';')) {
        // Attributes are name:value pairs parted by semicolons. A closing semicolon would leave an
        // empty piece with no colon, and a stray colon or semicolon inside a value would give a
        // piece with two or none; either fails here.
        EXPECT_EQ(attribute.count(':'), 1) << attribute.toStdString();
    }
    textOf()->attributes(9, &start, &end);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
}

// Orca reads a box's text run by run of attributes, walking from one run's
// end to the next; Qt's own interface gave every offset an empty run, which
// Orca joined into a text one character short: "Bet." for "Beta".
TEST_F(LineEditAccessibleTest, AttributeRunsCoverTheWholeText) {
    for (const QString& text : {kBeta, kMixed, QStringLiteral("a")}) {
        box.setText(text);
        QAccessibleTextInterface* t = textOf();
        const int length = t->characterCount();
        int covered = 0;
        // The loop has no step of its own and moves on to the end of each run. The check that a
        // run ends beyond the offset is what keeps it from going round for ever.
        for (int offset = 0; offset < length;) {
            int start = -2;
            int end = -2;
            t->attributes(offset, &start, &end);
            ASSERT_LE(start, offset);
            ASSERT_GT(end, offset) << "a run holds the character it is asked for";
            covered = std::max(covered, end);
            offset = end;
        }
        EXPECT_EQ(covered, length) << text.toStdString();
    }
    box.clear();
    int start = -2;
    int end = -2;
    textOf()->attributes(0, &start, &end);
    // Offset 0 is valid in an empty box, so its run is the empty 0-0 and not the -1 that an offset
    // past the end gets.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

TEST_F(LineEditAccessibleTest, CharacterRectsAndOffsetsAtPointsMeet) {
    box.setText(u16(u"Wide text, wörld 😀"));
    box.setCursorPosition(4);
    QAccessibleTextInterface* t = textOf();
    int lastLeft = -1;
    for (int offset = 0; offset < box.text().size(); ++offset) {
        // The second half of a pair is not a character of its own, and the round trip below would
        // lead back to the first half.
        if (box.text()[offset].isLowSurrogate()) continue;
        const QRect r = t->characterRect(offset);
        ASSERT_TRUE(r.isValid()) << offset;
        EXPECT_GT(r.left(), lastLeft) << offset;
        lastLeft = r.left();
        EXPECT_TRUE(accessible()->rect().contains(r.center())) << offset;
        // The centre is used because a point on the edge between two characters could be counted
        // to either.
        EXPECT_EQ(t->offsetAtPoint(r.center()), offset) << offset;
    }
    // The offset after the last character is a place for the caret, with no character there to
    // have a rectangle.
    EXPECT_FALSE(t->characterRect(box.text().size()).isValid());
    EXPECT_FALSE(t->characterRect(-1).isValid());
    EXPECT_EQ(t->offsetAtPoint(accessible()->rect().topLeft() - QPoint(5, 5)), -1);
}

// A text longer than its box scrolls; what shows is where it is.
TEST_F(LineEditAccessibleTest, CharacterRectsFollowAScrolledText) {
    box.setFixedWidth(80);
    window.adjustSize();
    QCoreApplication::processEvents();
    box.setText(QStringLiteral("A rather long entry name, longer than its box"));
    // Moves the caret to the end without selecting, which makes the box scroll until the end of
    // the text shows.
    box.end(false);
    box.repaint();  // a box works out its scrolling as it paints
    QAccessibleTextInterface* t = textOf();
    const QRect shown = accessible()->rect();
    int seen = 0;
    for (int offset = 0; offset < box.text().size(); ++offset) {
        const QRect r = t->characterRect(offset);
        ASSERT_TRUE(r.isValid()) << offset;
        // A character out of sight still has a valid rectangle, but its centre may lie outside the
        // box, where no offset can be found.
        if (!shown.contains(r)) continue;
        ++seen;
        EXPECT_EQ(t->offsetAtPoint(r.center()), offset) << offset;
    }
    // Keeps the loop from passing by having skipped everything.
    EXPECT_GT(seen, 3);
    EXPECT_FALSE(shown.contains(t->characterRect(0))) << "scrolled out of sight";
}

TEST_F(LineEditAccessibleTest, EditingAsScreenReadersDo) {
    box.setText("Beta");
    QAccessibleEditableTextInterface* e = accessible()->editableTextInterface();
    e->insertText(4, " gamma");
    EXPECT_EQ(box.text(), "Beta gamma");
    // An offset past the end adds at the end. In the deletion that follows the end is exclusive: 4
    // to 10 takes out " gamma" and leaves the exclamation mark.
    e->insertText(99, "!");
    EXPECT_EQ(box.text(), "Beta gamma!");
    e->deleteText(4, 10);
    EXPECT_EQ(box.text(), "Beta!");
    e->replaceText(0, 4, "Alpha");
    EXPECT_EQ(box.text(), "Alpha!");
    // An end of -1 means the end of the text, so this replaces everything.
    e->replaceText(0, -1, "Delta");
    EXPECT_EQ(box.text(), "Delta");
    accessible()->setText(QAccessible::Value, "Epsilon");
    EXPECT_EQ(box.text(), "Epsilon");

    box.setReadOnly(true);
    // QLineEdit refuses typing while read-only but still obeys setText, so the interface has to
    // check for itself in each of these three edits.
    e->insertText(0, "x");
    e->deleteText(0, 3);
    accessible()->setText(QAccessible::Value, "Zeta");
    EXPECT_EQ(box.text(), "Epsilon") << "a read-only box stays as it is";

    box.setReadOnly(false);
    box.setText("12");
    box.setValidator(new QIntValidator(0, 999, &box));
    // "12x" is no number, so the whole insertion is refused and the old text stays; "123" lies
    // within 0 to 999 and goes in.
    e->insertText(2, "x");
    EXPECT_EQ(box.text(), "12") << "its validator has its say";
    e->insertText(2, "3");
    EXPECT_EQ(box.text(), "123");
}

}  // namespace
}  // namespace platform

#include "line_edit_accessible_test.moc"
