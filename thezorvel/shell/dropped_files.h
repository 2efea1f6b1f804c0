// Files dropped on the launcher: on the window each opens the editor on a new
// entry for it in turn, so the last one stays and every one is announced; on
// the program, MP3 or WAV path box each fills the box in turn, silently.
#pragma once

#include <string>
#include <vector>

#include "thezorvel/shell/editor_handlers.h"
#include "thezorvel/shell/entry_editor.h"

namespace thezorvel {

// `control` names the box the files were dropped on; any other name, or none,
// is the window.
void dropFiles(EntryEditor& frame, EditorHandlers& editor, const std::string& control,
               const std::vector<std::string>& files);

}  // namespace thezorvel
