#include "thezorvel/engine/speech_settings.h"

#include <optional>
#include <vector>

#include "platform/core/bounded_read.h"
#include "platform/core/byte_order_mark.h"
#include "platform/core/numbers.h"
#include "platform/core/textfile.h"
#include "thezorvel/engine/file_paths.h"
#include "thezorvel/engine/settings_text.h"

namespace thezorvel {

namespace {

// The speech mode, the rate and the third value; any further line is unused.
constexpr std::size_t kSettingsLines = 3;

// The third value goes back in the form it was read in: a number in the
// print statement's form, anything else as the text it was.
std::string progress3Line(const std::string& value) {
    if (platform::isNumeric(value)) return platform::printedNumber(platform::val(value));
    return value;
}

// The free-format field of a line: up to a comma, blanks trimmed, quotes dropped.
std::string field(const std::string& line) {
    return platform::TextFileReader::fromText(line).field();
}

}  // namespace

SettingsRead readSpeechSettingsText(std::string_view text) {
    SettingsRead read;
    read.found = true;
    const std::vector<std::string> lines =
        splitLines(platform::withoutByteOrderMark(text), kSettingsLines).kept;
    const auto line = [&lines](std::size_t i) -> std::optional<std::string> {
        return i < lines.size() ? std::optional<std::string>(lines[i]) : std::nullopt;
    };

    const std::optional<int> mode = line(0) ? wholeNumber(*line(0)) : std::nullopt;
    if (mode && *mode >= kModeSapi && *mode <= kModeJaws) {
        read.settings.speechmode = *mode;
    } else {
        read.damaged = true;
    }
    const std::optional<int> rate = line(1) ? wholeNumber(*line(1)) : std::nullopt;
    if (rate && *rate >= kMinRate && *rate <= kMaxRate) {
        read.settings.sapirate = *rate;
    } else {
        read.damaged = true;
    }
    if (line(2)) {
        read.settings.progress3 = line(2)->empty() ? std::string() : field(*line(2));
    } else {
        read.damaged = true;
    }
    return read;
}

SettingsRead loadSpeechSettings(const std::string& path) {
    const platform::FileRead file = platform::readBoundedFile(path, platform::kSmallFileCap);
    if (file.status == platform::FileRead::Status::Missing) return {};
    if (!file.read()) {
        SettingsRead unread;
        unread.unreadable = file.reason;
        return unread;
    }
    SettingsRead read = readSpeechSettingsText(file.bytes);
    if (read.damaged) keepDamagedCopy(path, file.bytes);
    return read;
}

void saveSpeechSettings(const std::string& path, const SpeechSettings& settings) {
    platform::TextFileWriter writer(path);
    writer.number(settings.speechmode);
    writer.number(settings.sapirate);
    writer.line(progress3Line(settings.progress3));
    writer.commit();
}

}  // namespace thezorvel
