// Where Turvane finds its servers: the web host that serves the version file
// and the top-10 lists, and the FTP account the lists are uploaded with. They
// live in settings.ini in the program folder, readable by its owner only, as
// "name=value" lines. The password is never logged or shown.
#pragma once

#include <string>

#include "platform/api/internet.h"

namespace turvane {

inline constexpr const char* kSettingsFile = "settings.ini";

struct OnlineSettings {
    // "https://host", "http://host:8080" or a bare "host" (plain HTTP); empty:
    // no version check and no top-10 lists.
    std::string webhost;
    std::string ftphost;
    std::string ftpuser;
    std::string ftppassword;
};

struct LoadedSettings {
    OnlineSettings settings;
    std::string unreadable;  // why a file that is there could not be read
    std::string unwritten;   // why the template for a missing file could not be written
};

// Reads the settings file of `folder`; a missing file gives empty settings
// and is written as a template to fill in. A file that others can read is
// made the owner's alone, since it holds a password. One that cannot be read
// (or is far too large) gives empty settings and is left untouched. An
// editor's byte-order mark at its start is no part of its first line.
LoadedSettings loadSettings(const std::string& folder);

// Writes the settings file with owner-only permissions (through a temporary
// file, so a failed write keeps the old one). False when it cannot.
bool saveSettings(const std::string& folder, const OnlineSettings& settings);

// The address of `path` ("/raviviroru/version.txt") on the web host, or ""
// when the web host is empty or names a scheme other than http or https.
std::string webAddress(const std::string& webhost, const std::string& path);

// The FTP account of the settings (port 21).
platform::FtpAccount ftpAccount(const OnlineSettings& settings);

}  // namespace turvane
