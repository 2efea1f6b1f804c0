#include "thezorvel/shell/editor_handlers.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/core/numbers.h"
#include "platform/qt/key_codes.h"
#include "thezorvel/engine/file_paths.h"
#include "thezorvel/shell/control_keys.h"

namespace thezorvel {

using namespace keys;

namespace {

constexpr const char* kShelfPrompt = "Which shelf would you like to place this entry on?  (1-10)";
// "All Files" is "*": "*.*" would hide every file without a dot in its name.
// Programs here mostly have no extension at all, so their dialog opens on
// every file, with the Windows programs a choice.
constexpr const char* kProgramFilter = "All Files (*)|*|Application (*.exe)|*.exe";
constexpr const char* kMp3Filter = "MP3 music file (*.mp3)|*.mp3|All Files (*)|*";
constexpr const char* kWavFilter = "WAV sound file (*.wav)|*.wav|All Files (*)|*";
// A dialog's title is the first thing a screen reader says of it: what the
// file is chosen for, in the words of the box it fills.
constexpr const char* kProgramTitle = "Choose the program to start";
constexpr const char* kMp3Title = "Choose the MP3 that plays when the program is selected";
constexpr const char* kWavTitle = "Choose the Wav played when the program is launched";

bool placeholderMode(int speechmode) {
    return speechmode == kModeNvda || speechmode == kModeJaws;
}

}  // namespace

EditorHandlers::EditorHandlers(EntryEditor& frame, Launcher& launcher, QWidget& window,
                               EditTarget& target)
    : f_(frame),
      z_(launcher),
      window_(window),
      target_(target),
      tabOrder_{f_.Text1,    f_.Text2,    f_.Command1, f_.Text3,    f_.Text4,
                f_.Command2, f_.Text5,    f_.Command3, f_.Command5, f_.Check1,
                f_.Check2,   f_.Command4, f_.List1},
      boxes_{f_.Text1, f_.Text2, f_.Text3, f_.Text4, f_.Text5} {
    for (std::size_t i = 0; i < tabOrder_.size(); ++i) {
        QWidget* control = tabOrder_[i];
        control->installEventFilter(this);
        // Files go to the window, which hands them to the boxes that take them.
        control->setAcceptDrops(false);
        if (i > 0) QWidget::setTabOrder(tabOrder_[i - 1], control);
    }
    f_.List1->viewport()->setAcceptDrops(false);
    f_.installEventFilter(this);
    connectControls();
}

void EditorHandlers::connectControls() {
    const std::pair<QPushButton*, void (EditorHandlers::*)()> buttons[] = {
        {f_.Command1, &EditorHandlers::Command1_Click},
        {f_.Command2, &EditorHandlers::Command2_Click},
        {f_.Command3, &EditorHandlers::Command3_Click},
        {f_.Command4, &EditorHandlers::Command4_Click},
        {f_.Command5, &EditorHandlers::Command5_Click},
    };
    for (const auto& [button, click] : buttons) {
        // Enter presses a focused button, as Space does.
        button->setAutoDefault(true);
        // An init-capture: clang 14 cannot capture a structured binding itself.
        connect(button, &QPushButton::clicked, this,
                [this, handler = click] { runHandler([this, handler] { (this->*handler)(); }); });
    }
    // A check box speaks whenever its value changes, also when the editor sets it.
    connect(f_.Check1, &QCheckBox::toggled, this,
            [this] { runHandler([this] { Check1_Click(); }); });
    connect(f_.Check2, &QCheckBox::toggled, this,
            [this] { runHandler([this] { Check2_Click(); }); });
}

void EditorHandlers::runHandler(const std::function<void()>& handler) {
    z_.services().scheduler.runHandler(handler);
}

// --- openers ---

void EditorHandlers::showWithList(const std::string& spoken) {
    z_.sayit(spoken);
    f_.setListLines(drawlist1(z_.store));
    z_.fader.fadeOutCurrent(kFullLevel);
    f_.showLaidOut();
    const int selected = z_.store.selected;
    if (z_.store.inUse(selected)) f_.markListRow(selected - 1);
}

void EditorHandlers::openWithContents() {
    showWithList("editor");
}

void EditorHandlers::openOnSelected() {
    showWithList("edit");
    if (z_.store.inUse(z_.store.selected)) {
        loadEntry(z_.store.selected);
        return;
    }
    // No entry to edit: a new one.
    focusAround(f_.Text1, [this] { resetForNewEntry(); });
}

void EditorHandlers::openForNewFile(const std::string& path) {
    f_.setListLines(drawlist1(z_.store));
    f_.setSaveMode(SaveMode::Add);
    target_.slot = 0;
    EntryEditor::setText(f_.Text1, nameFromPath(path));
    EntryEditor::setText(f_.Text2, path);
    f_.showLaidOut();
    z_.fader.fadeOutCurrent(kFullLevel);
    z_.sayit("Edit your new entry");
}

// The window takes the focus from the editor, and a running screen reader
// reads its title then (in the caption modes, what was last said): the
// selected entry's name, which the preview's fade-in would say part-way,
// goes into the title before that, and is not said again.
void EditorHandlers::hideframe() {
    z_.makesound(z_.programFile("sounds/menu/shelf.wav"));
    f_.hide();
    const bool nameInTitle = z_.speech.readerReadsCaption();
    if (nameInTitle) {
        const platform::FocusReturn back = z_.speech.focusReturns();
        z_.fader.saySelectedName();
    }
    window_.setFocus();
    focusMoved();
    z_.fader.editorClosed(!nameInTitle);
}

// --- focus ---

QWidget* EditorHandlers::focusedControl() const {
    if (!f_.shown()) return nullptr;
    QWidget* focused = window_.focusWidget();
    for (QWidget* control : tabOrder_)
        if (control == focused) return control;
    return nullptr;
}

// Qt draws a control's focus mark only once the focus has moved by the
// keyboard, which it knows by its own Tab handling. The editor moves the
// focus itself (its Tab order, a refused save, loading an entry), always
// for the keyboard: the window is told so, or a sighted helper would see
// no mark on the check boxes and the list.
void EditorHandlers::showFocusMarks() {
    window_.window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

void EditorHandlers::focusOn(QWidget* control) {
    showFocusMarks();
    control->setFocus(Qt::OtherFocusReason);
    focusMoved();
}

// A screen reader that hears a box's text change before the box takes the
// focus counts it as focused already and never reads it: the focus moves
// first, and the handlers run once the contents are in, as if it moved last.
void EditorHandlers::focusAround(QWidget* control, const std::function<void()>& fill) {
    focusHandlersHeld_ = true;
    showFocusMarks();
    control->setFocus(Qt::OtherFocusReason);
    fill();
    focusHandlersHeld_ = false;
    focusMoved();
}

// The focus handlers run when the focused control changes, whether Qt moved
// the focus (real keys, clicks) or the editor did.
void EditorHandlers::focusMoved() {
    if (focusHandlersHeld_) return;
    QWidget* now = focusedControl();
    if (now == lastFocus_) return;
    QPointer<QWidget> before = lastFocus_;
    lastFocus_ = now;
    if (before) lostFocus(before);
    if (now && now == lastFocus_) gotFocus(now);
}

void EditorHandlers::moveFocus(QWidget* from, bool forward) {
    const auto at = std::find(tabOrder_.begin(), tabOrder_.end(), from);
    if (at == tabOrder_.end()) return;
    const std::size_t count = tabOrder_.size();
    const std::size_t index = static_cast<std::size_t>(at - tabOrder_.begin());
    focusOn(tabOrder_[(index + (forward ? 1 : count - 1)) % count]);
}

std::string EditorHandlers::labelOf(const QLineEdit* box) const {
    if (box == f_.Text1) return "Entry name";
    if (box == f_.Text2) return "Program path";
    if (box == f_.Text3)
        return "Additional arguments (sometimes needed for emulators to load Roms)";
    if (box == f_.Text4) return "MP3 path (plays when program is selected)";
    return "Wav path (played when program is launched)";
}

void EditorHandlers::gotFocus(QWidget* control) {
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        if (speechmode() == kModeSapi) {
            z_.sayit(labelOf(box));
        } else if (placeholderMode(speechmode()) && box->text().isEmpty()) {
            // The screen reader reads the box's text; the first key typed replaces it.
            EntryEditor::setText(box, labelOf(box));
            box->selectAll();
        }
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        if (speechmode() == kModeSapi) z_.sayit(f_.caption(button));
    } else if (control == f_.Check1) {
        Check1_Click();
    } else if (control == f_.Check2) {
        Check2_Click();
    }
}

void EditorHandlers::lostFocus(QWidget* control) {
    auto* box = qobject_cast<QLineEdit*>(control);
    if (box && placeholderMode(speechmode()) && EntryEditor::text(box) == labelOf(box)) {
        box->clear();
    }
}

// --- keys ---

bool EditorHandlers::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Keys that reach the panel were left by its controls: they stop here.
    if (watched == &f_) return type == QEvent::KeyPress || type == QEvent::KeyRelease;
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        runHandler([this] { focusMoved(); });
        return false;
    }
    if (type != QEvent::KeyPress) return false;
    z_.speech.keyPressed();
    const auto* e = static_cast<const QKeyEvent*>(event);
    const auto key = platform::virtualKeyOf(
        platform::KeyInput{e->key(), e->modifiers(), e->nativeScanCode(), true, e->isAutoRepeat()});
    if (!key) return false;
    bool handled = true;
    auto* control = static_cast<QWidget*>(watched);
    runHandler([&] { handled = controlKeyDown(control, key->keyCode, key->shift); });
    return handled;
}

bool EditorHandlers::controlKeyDown(QWidget* control, int KeyCode, int Shift) {
    // Tab keeps to the editor's order and wraps within it.
    if (KeyCode == kTab) {
        moveFocus(control, (Shift & platform::ShiftKey) == 0);
        return true;
    }
    if (control == f_.List1) {
        // An arrow in a list with no row highlighted highlights its first
        // row, where the list starts, rather than the row after the one the
        // cursor rests on unseen.
        const bool arrow = KeyCode == kUp || KeyCode == kDown;
        if (arrow && highlightedSlot() == 0 && f_.List1->count() > 0) {
            f_.List1->setCurrentRow(0);
            return true;
        }
        return List1_KeyDown(KeyCode, Shift);
    }
    // The check boxes have no key handler of their own.
    if (control == f_.Check1 || control == f_.Check2) return false;
    if (KeyCode != kEscape) return false;
    hideframe();
    return true;
}

void EditorHandlers::tabInto(int Shift) {
    focusOn((Shift & platform::ShiftKey) ? tabOrder_.back() : tabOrder_.front());
}

void EditorHandlers::keyToFocusedControl(int KeyCode, int Shift, bool press) {
    QWidget* control = focusedControl();
    if (!control) return;
    const std::unique_ptr<QKeyEvent> event = controlKeyEvent(KeyCode, Shift, press);
    if (event) QCoreApplication::sendEvent(control, event.get());
    focusMoved();
}

// --- the controls' handlers ---

void EditorHandlers::browse(QLineEdit* box, const char* filter, const char* title) {
    z_.speech.restCaption();
    const std::optional<std::string> file = z_.services().dialogs.openFile(filter, title);
    if (file && !file->empty()) EntryEditor::setText(box, *file);
}

void EditorHandlers::Command1_Click() {
    browse(f_.Text2, kProgramFilter, kProgramTitle);
}

void EditorHandlers::Command2_Click() {
    browse(f_.Text4, kMp3Filter, kMp3Title);
}

void EditorHandlers::Command3_Click() {
    browse(f_.Text5, kWavFilter, kWavTitle);
}

// A screen reader reads the title as the box closes: it holds the box's own
// outcome ("Canceled.") or the resting caption, never the question or an
// earlier outcome, in every mode. A shelf taken says nothing; the reader
// then reads the shelf's label, where the focus returns.
void EditorHandlers::Command5_Click() {
    z_.speech.restCaption();
    z_.speech.sayQuestion(kShelfPrompt);
    const std::string answer = z_.services().dialogs.inputBox(
        kShelfPrompt, "Set shelf", platform::numberText(z_.store.curshelf));
    const platform::FocusReturn back = z_.speech.focusReturns();
    if (const std::optional<int> shelf = shelfAnswer(answer)) {
        // The question went into the title when the program said it itself.
        z_.speech.restCaption();
        f_.setShelf(*shelf);
    } else {
        z_.sayit("Canceled.");
    }
}

void EditorHandlers::Command4_Click() {
    const EditorFields entry = fields();
    if (const std::optional<SaveRefusal> refusal = checkBeforeSave(entry)) {
        z_.sayit(refusal->message);
        focusOn(boxOf(refusal->box));
        return;
    }
    EntryStore& store = z_.store;
    const bool update = f_.saveMode() == SaveMode::Update;
    int slot = target_.slot;
    if (update && !store.inUse(slot)) {
        // Its entry was removed while it was being edited: saved, it comes back as a new one.
        f_.setSaveMode(SaveMode::Add);
        z_.sayit("This entry has been deleted.");
        return;
    }
    if (!update) {
        slot = newgame(store);
        if (slot == 0) {
            z_.sayit("Your Zorvel is full. Delete an entry before adding another.");
            return;
        }
        store.selected = slot;
    }
    store.setEntry(slot, entryFrom(entry));
    resetForNewEntry();
    f_.setListLines(drawlist1(store));
    z_.sayit(update ? std::string("Entry updated.")
                    : "Entry " + entry.name + " has been added to your Zorvel, on shelf number " +
                          platform::numberText(entry.shelf) + ".");
    z_.saveshelf();
}

QWidget* EditorHandlers::boxOf(EditorBox box) const {
    switch (box) {
        case EditorBox::Name:
            return f_.Text1;
        case EditorBox::Path:
            return f_.Text2;
        default:
            return f_.Command5;
    }
}

void EditorHandlers::sayCheck(const QCheckBox* check, const char* ticked, const char* cleared) {
    z_.sayit(check->isChecked() ? ticked : cleared);
}

void EditorHandlers::Check1_Click() {
    sayCheck(f_.Check1, "Name will be read", "Name is kept silent");
}

void EditorHandlers::Check2_Click() {
    sayCheck(f_.Check2, "MP3 will loop", "MP3 plays only once");
}

bool EditorHandlers::List1_KeyDown(int KeyCode, int Shift) {
    if (KeyCode == kEscape) {
        hideframe();
        return true;
    }
    if (KeyCode != kEnter && KeyCode != kDelete) return false;
    EntryStore& store = z_.store;
    // With Ctrl or Alt held, Delete does nothing at all.
    const bool removing = KeyCode == kDelete && Shift != platform::NoShift;
    if (removing && Shift != platform::ShiftKey) return true;
    // With no row highlighted (the list was just redrawn), the keys act on
    // the selected entry: the one Delete's hint named.
    if (const int highlighted = highlightedSlot(); highlighted != 0) store.selected = highlighted;
    if (!store.inUse(store.selected)) return true;
    if (removing) {
        removeSelected();
    } else if (KeyCode == kEnter) {
        loadEntry(store.selected);
    } else {
        z_.sayit("Hold Shift and press Delete to remove entry " + store.entryname[store.selected] +
                 " from your Zorvel.");
    }
    return true;
}

// Rows stand for slots by position: the row p shows slot p + 1.
int EditorHandlers::highlightedSlot() const {
    const int row = f_.List1->currentRow();
    const QListWidgetItem* item = row >= 0 ? f_.List1->item(row) : nullptr;
    if (!item || !item->isSelected() || !z_.store.inUse(row + 1)) return 0;
    return row + 1;
}

void EditorHandlers::removeSelected() {
    EntryStore& store = z_.store;
    const int slot = store.selected;
    const std::optional<std::string> name = removeEntry(store, slot);
    if (!name) return;
    target_.removed(slot);
    z_.sayit("Entry " + *name + " has been deleted.");
    z_.saveshelf();
    f_.setListLines(drawlist1(store));
}

// --- the editor's contents ---

EditorFields EditorHandlers::fields() const {
    EditorFields f;
    f.name = EntryEditor::text(f_.Text1);
    f.path = EntryEditor::text(f_.Text2);
    f.args = EntryEditor::text(f_.Text3);
    f.mp3 = EntryEditor::text(f_.Text4);
    f.wav = EntryEditor::text(f_.Text5);
    f.shelf = f_.shelf();
    f.readName = f_.Check1->isChecked();
    f.loops = f_.Check2->isChecked();
    return f;
}

void EditorHandlers::setFields(const EditorFields& f) {
    EntryEditor::setText(f_.Text1, f.name);
    EntryEditor::setText(f_.Text2, f.path);
    EntryEditor::setText(f_.Text3, f.args);
    EntryEditor::setText(f_.Text4, f.mp3);
    EntryEditor::setText(f_.Text5, f.wav);
    f_.setShelf(f.shelf);
    f_.Check1->setChecked(f.readName);
    f_.Check2->setChecked(f.loops);
}

void EditorHandlers::loadEntry(int slot) {
    focusAround(f_.Text1, [&] {
        setFields(fieldsFrom(z_.store.entry(slot)));
        f_.setSaveMode(SaveMode::Update);
        target_.slot = slot;
    });
}

void EditorHandlers::resetForNewEntry() {
    f_.setSaveMode(SaveMode::Add);
    target_.slot = 0;
    EditorFields fresh;
    fresh.shelf = z_.store.curshelf;
    setFields(fresh);
}

}  // namespace thezorvel
