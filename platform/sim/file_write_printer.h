// Prints `file write NAME` for every file the program writes in its program
// folder or its current folder (NAME relative to that folder).
#pragma once

#include <string>

#include "platform/sim/transcript.h"

namespace platform {

// Installs the printer as the file-write observer; stopPrintingFileWrites
// removes it (the transcript must outlive the printing).
void printFileWrites(Transcript& transcript, const std::string& programFolder);
void stopPrintingFileWrites();

}  // namespace platform
