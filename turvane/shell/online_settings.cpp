#include "turvane/shell/online_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace turvane {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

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
    if (stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        chmod(path.c_str(), kOwnerOnly);
    }
}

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

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

OnlineSettings loadSettings(const std::string& folder) {
    const std::string path = settingsPath(folder);
    std::ifstream in(path, std::ios::binary);
    OnlineSettings settings;
    if (!in) {
        saveSettings(folder, settings);
        return settings;
    }
    keepToOwner(path);
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        take(settings, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
    return settings;
}

bool saveSettings(const std::string& folder, const OnlineSettings& settings) {
    const std::string path = settingsPath(folder);
    const std::string temp = path + ".tmp";
    // Created owner-only, so the password is never readable by others, not
    // even for a moment.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) return false;
    fchmod(fd, kOwnerOnly);  // a leftover temporary file keeps its old mode otherwise
    const bool written = writeAll(fd, settingsText(settings)) && fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::string webAddress(const std::string& webhost, const std::string& path) {
    std::string base = webhost;
    while (!base.empty() && base.back() == '/') base.pop_back();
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
