/*
 * Turns the settings file into a mode and a rate, and back. Reading takes the whole file into
 * memory, drops a byte order mark, then takes two fields, mode first, the same order in which the
 * writer puts them out. Both must pass for either to count: one bad field leaves both at their
 * defaults.
 */
#include "velloq/program/speech_settings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/api/voice.h"
#include "platform/core/bounded_read.h"
#include "platform/core/byte_order_mark.h"
#include "platform/core/numbers.h"
#include "platform/core/textfile.h"

namespace velloq {

namespace {

// A field as a whole number (rounded half to even), or nothing for a field
// that is no number or is beyond a billion.
std::optional<long long> wholeNumber(const std::string& field) {
    if (!platform::isNumeric(field)) return std::nullopt;
    const double v = platform::val(field);
    // The bound comes before the rounding so that the result fits a long long; a rate of
    // 2000000000 therefore makes the file Unreadable instead of being clamped.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return std::nullopt;
    return platform::roundEven(v);
}

}  // namespace

SettingsRead readSpeechSettings(const std::string& path) {
    platform::FileRead file = platform::readBoundedFile(path, platform::kSmallFileCap);
    if (file.status == platform::FileRead::Status::Missing) return {};
    if (!file.read()) return {SettingsFile::Inaccessible, {}, file.reason};
    SettingsRead unreadable{SettingsFile::Unreadable, {}, {}};
    try {
        platform::TextFileReader in = platform::TextFileReader::fromText(
            std::string(platform::withoutByteOrderMark(file.bytes)));
        const std::optional<long long> mode = wholeNumber(in.field());
        const std::optional<long long> rate = wholeNumber(in.field());
        // The mode is checked after rounding: 2.5 becomes 2 and passes, 2.6 becomes 3 and fails.
        if (!mode || !rate || *mode < 0 || *mode > 2) return unreadable;
        SpeechSettings s;
        s.speechmode = static_cast<int>(*mode);
        s.rate = static_cast<int>(
            std::clamp<long long>(*rate, platform::Voice::kMinRate, platform::Voice::kMaxRate));
        return {SettingsFile::Read, s, {}};
    } catch (const platform::FileError&) {
        return unreadable;
    }
}

void writeSpeechSettings(const std::string& path, const SpeechSettings& settings) {
    platform::TextFileWriter out(path);
    out.number(settings.speechmode);
    out.number(settings.rate);
    out.commit();
}

}  // namespace velloq
