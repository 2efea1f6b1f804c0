#include "turvane/shell/top_ten_file.h"

#include <cmath>
#include <optional>

#include "platform/core/byte_order_mark.h"
#include "platform/core/numbers.h"
#include "platform/core/textfile.h"
#include "turvane/shell/code_page_1252.h"

namespace turvane {

namespace {

// A score line: blanks around a decimal number, cut down to the whole number
// at or below it. Blanks alone are an empty entry's score. Anything else is
// no score, and the reply no list.
std::optional<double> scoreOf(std::string_view line) {
    if (line.find_first_not_of(" \t") == std::string_view::npos) return 0.0;
    if (!platform::isNumeric(line)) return std::nullopt;
    const double value = platform::val(line);
    if (!std::isfinite(value)) return std::nullopt;
    return platform::Int(value);
}

// Line `counter` (1..30 after the star line) of entry k holds its id, score or name.
bool store(TopTenList& list, int counter, std::string_view line) {
    const int place = (counter - 1) / 3 + 1;
    switch ((counter - 1) % 3) {
        case 0:
            list.hsids[place] = utf8FromCp1252(line);
            return true;
        case 1: {
            const std::optional<double> score = scoreOf(line);
            if (score) list.hsscores[place] = *score;
            return score.has_value();
        }
        default:
            list.hsnames[place] = utf8FromCp1252(line);
            return true;
    }
}

bool holdsNothing(const TopTenList& list, int place) {
    return list.hsids[place].empty() && list.hsscores[place] == 0 && list.hsnames[place].empty();
}

}  // namespace

int readTopTenList(std::string_view reply, TopTenList& list) {
    reply = platform::withoutByteOrderMark(reply);
    if (reply.empty() || reply.starts_with("<!") || reply.front() != '*') return 0;
    TopTenList read;
    read.hsfile = list.hsfile;
    int counter = 0;
    std::string line;
    // Lines end at LF and every CR is dropped; a last line may lack its LF.
    for (size_t at = 0; at <= reply.size() && counter < kTopTenFileLines; ++at) {
        const char c = at < reply.size() ? reply[at] : '\n';
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        if (counter >= 1 && !store(read, counter, line)) return 0;
        ++counter;
        line.clear();
    }
    list = std::move(read);
    return 1;
}

void writeTopTenFile(const std::string& path, const TopTenList& list) {
    platform::TextFileWriter file(path);
    file.line("*");
    for (int place = 1; place <= kTopTenPlaces; ++place) {
        file.line(cp1252FromUtf8(list.hsids[place]));
        if (holdsNothing(list, place)) {
            file.line("");
        } else {
            file.number(list.hsscores[place]);
        }
        file.line(cp1252FromUtf8(list.hsnames[place]));
    }
    file.commit();
}

std::string listName(std::string_view typed) {
    std::string name;
    for (const char c : typed) {
        if (c != '\r' && c != '\n') name += c;
    }
    return utf8FromCp1252(cp1252FromUtf8(name));
}

}  // namespace turvane
