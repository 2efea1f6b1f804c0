// progress.ini: the speech mode on line 1 and the voice's rate on line 2,
// read at start-up and written by the main menu's exit item.
#pragma once

#include <string>

namespace velloq {

struct SpeechSettings {
    int speechmode = 1;  // the window caption
    int rate = 3;
};

// Unreadable: the file was read but its values were not settings.
// Inaccessible: the file is there but could not be read at all (its rights, a
// folder in its place, an I/O error, a size no settings file has).
enum class SettingsFile { Missing, Read, Unreadable, Inaccessible };

struct SettingsRead {
    SettingsFile file = SettingsFile::Missing;
    SpeechSettings settings;  // the defaults unless the file was read
    std::string reason;       // why, when Inaccessible
};

// A file whose mode is not 0, 1 or 2 or whose values are not numbers gives
// the defaults; a rate beyond the voice's range is kept within it.
SettingsRead readSpeechSettings(const std::string& path);

// Throws platform::FileError when the file cannot be written.
void writeSpeechSettings(const std::string& path, const SpeechSettings& settings);

}  // namespace velloq
