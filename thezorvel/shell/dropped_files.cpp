/*
 * Picks the target once per drop, by comparing `control` with the object names the EntryEditor
 * constructor sets, then sends each file there in order.
 */
#include "thezorvel/shell/dropped_files.h"

#include "thezorvel/engine/file_paths.h"

namespace thezorvel {

namespace {

QLineEdit* pathBox(EntryEditor& frame, const std::string& control) {
    for (QLineEdit* box : {frame.Text2, frame.Text4, frame.Text5})
        if (box->objectName().toStdString() == control) return box;
    // Null stands for the window, so "Text1" or "Text3" also leads to a new entry.
    return nullptr;
}

}  // namespace

void dropFiles(EntryEditor& frame, EditorHandlers& editor, const std::string& control,
               const std::vector<std::string>& files) {
    QLineEdit* box = pathBox(frame, control);
    for (const std::string& file : files) {
        const std::string path = stripQuotes(file);
        if (box) {
            EntryEditor::setText(box, path);
        } else {
            editor.openForNewFile(path);
        }
    }
}

}  // namespace thezorvel
