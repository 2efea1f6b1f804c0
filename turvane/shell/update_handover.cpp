#include "turvane/shell/update_handover.h"

#include <filesystem>
#include <optional>

#include "platform/core/byte_order_mark.h"
#include "platform/core/numbers.h"
#include "platform/core/textfile.h"

namespace turvane {

namespace {

namespace fs = std::filesystem;

// The fetch is synchronous and holds the window, so its time-out is short.
std::string fetchVersionFile(Shell& s, const std::string& url) {
    platform::Internet& internet = s.platform.internet;
    const int usual = internet.timeoutMs();
    internet.setTimeoutMs(kVersionCheckTimeoutMs);
    try {
        std::string reply = internet.openUrl(url);
        internet.setTimeoutMs(usual);
        return reply;
    } catch (...) {
        internet.setTimeoutMs(usual);
        throw;
    }
}

void handOverToUpdater(Shell& s, const std::string& ownVersion) {
    const std::string updater = s.folder + "/updater.x";
    if (!platform::fileExists(updater)) {
        s.log.write("No updater at " + updater + "; going on.");
        return;
    }
    s.log.write("Running updater.");
    // An argument list, never a command line a shell could split.
    if (!s.platform.process.launch(updater, {ownVersion}, s.folder)) {
        s.log.write("Unable to start " + updater + "; going on.");
        return;
    }
    s.endProgram();
}

// The servers' settings are the player's to mend, so trouble with their file
// is shown as well as logged.
void tellSettingsTrouble(Shell& s, const std::string& trouble) {
    s.log.write(trouble);
    s.platform.dialogs.messageBox(trouble);
}

void finishLog(Shell& s) {
    s.log.write("Load finished.");
    s.log.close();
}

// The version online, or nothing when the check cannot be made: a server's
// error page ("<!") stops it silently, since a server that is down for a
// while is not the player's concern; a bad address, a
// failed fetch or a reply that is no version (a portal's login page, a file
// of another kind) is logged, and the program goes on.
std::optional<std::string> onlineVersion(Shell& s) {
    const std::string url = webAddress(s.settings.webhost, kVersionFilePath);
    if (url.empty()) {
        s.log.write(
            "The web host in settings.ini is no http or https address; version not checked.");
        return std::nullopt;
    }
    std::string reply;
    try {
        reply = fetchVersionFile(s, url);
    } catch (const platform::NetError& failure) {
        s.log.write(std::string("Version check failed: ") + failure.what());
        return std::nullopt;
    }
    if (reply.starts_with("<!")) return std::nullopt;
    std::optional<std::string> version = versionText(reply);
    if (!version) s.log.write("Version check failed: the reply is no version number.");
    return version;
}

}  // namespace

void removeEarlierExecutable(Shell& s) {
    s.log.write("Checking previous version");
    s.log.write(s.folder);
    const std::string earlier = s.folder + "/Corlanth.exe";
    if (platform::fileExists(earlier)) {
        fs::remove(earlier);
        s.platform.scheduler.doEvents();
    }
}

void swapInNewerUpdater(Shell& s) {
    s.log.write("Checking updater");
    const std::string updater = s.folder + "/updater.x";
    const std::string newer = s.folder + "/updater2.x";
    if (!platform::fileExists(newer) || !platform::fileExists(updater)) return;
    s.log.write("stage 1   " + newer);
    // One rename replaces the old updater with the new one, so no failure can
    // leave the folder without an updater.
    fs::rename(newer, updater);
    s.platform.scheduler.doEvents();
    // The log keeps the lines of the delete, copy and delete this replaces.
    s.log.write("stage 2");
    s.log.write("stage 3");
    s.log.write("finished");
    s.platform.scheduler.doEvents();
}

void checkVersionOnline(Shell& s) {
    s.log.write("Checking online");
    const LoadedSettings loaded = loadSettings(s.folder);
    if (!loaded.unreadable.empty())
        tellSettingsTrouble(
            s, "settings.ini could not be read: " + loaded.unreadable + ". It is left as it is.");
    if (!loaded.unwritten.empty())
        tellSettingsTrouble(s, "settings.ini could not be written: " + loaded.unwritten + ".");
    s.settings = loaded.settings;
    if (s.settings.webhost.empty()) {
        s.log.write("No web host in settings.ini; version not checked.");
        finishLog(s);
        return;
    }
    const std::optional<std::string> latest = onlineVersion(s);
    if (!latest) return;
    s.log.write("done.");
    const std::string own = platform::numberText(s.version);
    if (*latest != own) {
        handOverToUpdater(s, own);
        return;
    }
    finishLog(s);
}

std::optional<std::string> versionText(std::string_view reply) {
    reply = platform::withoutByteOrderMark(reply);
    std::string text;
    for (const char c : reply) {
        if (c == '\n') break;
        if (c != '\r') text += c;
    }
    // Blanks only decide whether the line is a version at all; the text
    // compared keeps them, so "0.93 " is another version than 0.93.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const std::string_view number =
        std::string_view(text).substr(first, text.find_last_not_of(" \t") - first + 1);
    const bool digitsAndPoints = number.find_first_not_of("0123456789.") == std::string::npos &&
                                 number.find_first_of("0123456789") != std::string::npos;
    if (!digitsAndPoints) return std::nullopt;
    return text;
}

}  // namespace turvane
