/*
 * Loads and saves four name=value lines and turns them into what the network code takes. Loading
 * and saving share one writer, which hands a failure back as text instead of throwing. A load
 * files each value by its name, while webAddress and ftpAccount work on values already in memory
 * and touch no disk.
 */
#include "turvane/shell/online_settings.h"

#include <sys/stat.h>

#include <optional>
#include <sstream>

#include "platform/core/atomic_save.h"
#include "platform/core/bounded_read.h"
#include "platform/core/byte_order_mark.h"

namespace turvane {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
// Four short lines and a comment (well under 4 KB): the small-file cap.
constexpr std::uint64_t kSettingsFileCap = platform::kSmallFileCap;

std::string settingsPath(const std::string& folder) {
    return folder + "/" + kSettingsFile;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

void keepToOwner(const std::string& path) {
    struct stat st {};
    // Acts only when a group or other permission bit is set: 0644 becomes 0600, while 0400 stays
    // as it is. A path that stat cannot examine is skipped.
    if (stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        chmod(path.c_str(), kOwnerOnly);
    }
}

// Names must match exactly, case included. An unknown name is dropped, and a name given twice
// keeps its last value.
void take(OnlineSettings& settings, const std::string& name, const std::string& value) {
    if (name == "webhost") settings.webhost = value;
    if (name == "ftphost") settings.ftphost = value;
    if (name == "ftpuser") settings.ftpuser = value;
    if (name == "ftppassword") settings.ftppassword = value;
}

std::string settingsText(const OnlineSettings& s) {
    return "# Turvane's servers. webhost serves /raviviroru/version.txt and the top-10\n"
           "# lists (https://host, http://host or a bare host); an empty webhost turns\n"
           "# the version check and the lists off. The FTP account uploads the lists.\n"
           "webhost=" +
           s.webhost + "\nftphost=" + s.ftphost + "\nftpuser=" + s.ftpuser +
           "\nftppassword=" + s.ftppassword + "\n";
}

// Why the file could not be written, or nothing when it was.
std::optional<std::string> writeSettingsFile(const std::string& folder,
                                             const OnlineSettings& settings) {
    try {
        // Created owner-only, so the password is never readable by others,
        // not even for a moment.
        platform::saveFileAtomically(settingsPath(folder), settingsText(settings),
                                     platform::FileAccess::OwnerOnly);
        return std::nullopt;
    } catch (const platform::FileError& error) {
        // loadSettings passes this text on as the reason; saveSettings keeps only the fact that
        // there was one.
        return error.what();
    }
}

}  // namespace

LoadedSettings loadSettings(const std::string& folder) {
    const std::string path = settingsPath(folder);
    const platform::FileRead file = platform::readBoundedFile(path, kSettingsFileCap);
    LoadedSettings loaded;
    if (file.status == platform::FileRead::Status::Missing) {
        // The settings are still empty here, so the file gets the four names with nothing after
        // them.
        loaded.unwritten = writeSettingsFile(folder, loaded.settings).value_or("");
        return loaded;
    }
    if (!file.read()) {
        // Left as it is: a template written over it would lose the account.
        loaded.unreadable = file.reason;
        return loaded;
    }
    keepToOwner(path);
    std::istringstream in(std::string(platform::withoutByteOrderMark(file.bytes)));
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        // Trimming comes first, so an indented # line still counts as a comment and a blank line
        // ending in CR LF as empty.
        if (line.empty() || line[0] == '#') continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        // Only the first equals sign splits the line: "ftppassword = a=b " stores "a=b", without
        // the outer blanks.
        take(loaded.settings, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
    return loaded;
}

bool saveSettings(const std::string& folder, const OnlineSettings& settings) {
    return !writeSettingsFile(folder, settings).has_value();
}

std::string webAddress(const std::string& webhost, const std::string& path) {
    std::string base = webhost;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // A webhost made only of slashes ends here too, since the trailing ones are stripped so that
    // the path's own leading slash is not doubled.
    if (base.empty()) return "";
    const auto scheme = base.find("://");
    if (scheme == std::string::npos) return "http://" + base + path;
    const std::string name = base.substr(0, scheme);
    if (name != "http" && name != "https") return "";
    return base + path;
}

platform::FtpAccount ftpAccount(const OnlineSettings& settings) {
    platform::FtpAccount account;
    account.host = settings.ftphost;
    account.user = settings.ftpuser;
    account.password = settings.ftppassword;
    return account;
}

}  // namespace turvane
