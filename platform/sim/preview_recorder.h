// Preview players that tell the transcript what the program does with them
// (`mp3 CHANNEL open FILE`, `run`, `stop`, `volume V`, `balance B`,
// `position S`) and pass everything on to the player they wrap, so previews
// still play, end and loop in virtual time.
#pragma once

#include <memory>
#include <string>

#include "platform/api/preview.h"
#include "platform/sim/transcript.h"

namespace platform {

// Prints the open (the file relative to `programFolder`) and wraps the player.
std::unique_ptr<PreviewPlayer> recordPreview(std::unique_ptr<PreviewPlayer> player,
                                             Transcript& transcript, int channel,
                                             const std::string& programFolder,
                                             const std::string& path);

}  // namespace platform
