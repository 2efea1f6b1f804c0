// progress2.ini: the speech engine, the voice rate and a third value kept for
// the template procedures, one per line.
#pragma once

#include <string>
#include <string_view>

namespace thezorvel {

// Speech modes.
enum SpeechMode : int { kModeSapi = 0, kModeNvda = 1, kModeWindowEyes = 2, kModeJaws = 3 };
inline constexpr int kMinRate = 1;
inline constexpr int kMaxRate = 10;
inline constexpr int kStartRate = 2;

struct SpeechSettings {
    int speechmode = kModeSapi;
    int sapirate = kStartRate;
    std::string progress3;  // read and written back unchanged
};

struct SettingsRead {
    SpeechSettings settings;
    bool found = false;
    bool damaged = false;
    std::string unreadable;  // why a file that is there could not be read
};

// A mode outside 0..3 or a rate outside 1..10 is damage and takes the
// default: either would leave the program silent or failing on every text.
SettingsRead readSpeechSettingsText(std::string_view text);

// Missing file: the defaults. A damaged one keeps a copy beside it. One that
// cannot be read gives the defaults and says why in `unreadable`.
SettingsRead loadSpeechSettings(const std::string& path);
// Throws platform::FileError.
void saveSpeechSettings(const std::string& path, const SpeechSettings& settings);

}  // namespace thezorvel
