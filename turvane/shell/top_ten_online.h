// The online top-10 lists: the fetch over HTTP that the top-10 menu and the
// end-of-game report share, the report itself (place the finished game's
// score, ask the player's name, upload the new list by FTP) and the transfer
// state shown on the hidden label. Whole sentences are spoken by a new voice
// each, to their end.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/blocking_wait.h"
#include "platform/api/platform.h"
#include "turvane/engine/end_of_game_report.h"
#include "turvane/engine/game_sounds.h"
#include "turvane/engine/game_state.h"
#include "turvane/shell/online_settings.h"
#include "turvane/shell/top_ten_list.h"

namespace turvane {

// The list being uploaded, in the program folder.
inline constexpr const char* kTopTenScratchFile = "temp.t";

// Where the lists are fetched from and uploaded to.
struct TopTenServers {
    // The address of a list file on the web host; "" when there is none.
    std::function<std::string(const std::string& hsfile)> listAddress;
    std::function<platform::FtpAccount()> ftpAccount;
};

// The servers of the settings as they stand when a transfer starts: the web
// host's "/raviviroru/" folder, and the FTP account (port 21) whose home
// folder the web host publishes there.
TopTenServers serversOf(const OnlineSettings& settings);

inline constexpr const char* kListFolderPath = "/raviviroru/";

class TopTenOnline final : public TopTenFetch, public EndOfGameReport {
  public:
    // The list fetch holds the window, so it gives up sooner than a transfer
    // (at the network's own time-out when that is shorter).
    static constexpr int kListFetchTimeoutMs = 5000;
    // How much longer than the network's own time-out Wait lets a command run.
    static constexpr int kWaitGraceMs = 2000;
    // The transport's number for a time-out, which Wait reports when the
    // command outlives it.
    static constexpr int kTimedOutCode = 28;

    // `folder` is the program folder, where the upload's scratch file lies.
    TopTenOnline(platform::Platform& platform, GameState& state, GameSounds& sounds,
                 common::BlockingWait& wait, TopTenList& list, std::string folder,
                 TopTenServers servers);
    ~TopTenOnline() override;
    TopTenOnline(const TopTenOnline&) = delete;
    TopTenOnline& operator=(const TopTenOnline&) = delete;

    // Fetches the list named by list.hsfile; 1 when a list was read into it.
    int grabhighscorelist(TopTenList& list) override;
    // The end-of-game report, called by the game tick after a victory or a
    // defeat. Keys, mouse and tick stand still until it returns.
    void howdIdo() override;
    // Writes the list to temp.t and uploads it under list.hsfile; says so
    // when the file cannot be written.
    void posthighscorelist();
    // Shows a transfer state; the error state in a message box.
    void Inet1_StateChanged(int State);

    // The developer's hidden buttons, which nothing in the game shows:
    // Command1 does nothing, "dl" fetches the list named by hsfile, "ul"
    // uploads the list in memory.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // The caption of the hidden label that shows the transfer state.
    const std::string& lblRESPONSE() const { return lblRESPONSE_; }

    // The hidden list box that holds a copy of the last list fetched: id,
    // score and name of places 1 to 10, then "----".
    std::vector<std::string> List3;
    std::string scratchFile() const { return folder_ + "/" + kTopTenScratchFile; }

  private:
    // The report's steps.
    std::optional<std::string> askName();
    void fillList3(const TopTenList& list);
    // The upload's steps. Each returns false once a command has failed or
    // outlived its time: the failure has been shown and the upload stops.
    bool uploadit(const platform::FtpAccount& account, const std::string& tempm3);
    bool Wait();
    bool execute(const platform::FtpAccount& account, const std::string& command);
    bool writeScratchFile();
    void reportUploadCancelled();

    // Sentences and signals.
    std::unique_ptr<platform::Voice> newVoice();
    void speak(platform::Voice* voice, const std::string& sentence);
    void Beep();
    void showError(int code, const std::string& info);

    platform::Platform& platform_;
    GameState& state_;
    GameSounds& sounds_;
    common::BlockingWait& wait_;
    TopTenList& list_;
    std::string folder_;
    TopTenServers servers_;
    std::string lblRESPONSE_ = "Label1";
    bool commandFailed_ = false;
};

}  // namespace turvane
