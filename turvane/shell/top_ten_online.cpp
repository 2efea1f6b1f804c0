#include "turvane/shell/top_ten_online.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "common/spoken_numbers.h"
#include "platform/core/numbers.h"
#include "turvane/engine/sound_roles.h"
#include "turvane/shell/top_ten_file.h"
#include "turvane/shell/top_ten_placing.h"

namespace turvane {

namespace {

// Sentences of the report: a new voice each, somewhat slow, not too loud.
constexpr int kReportRate = -2;
constexpr int kSentenceVolume = 75;
// Time for the queued report phrases to be heard before the name prompt.
constexpr double kNamePromptWaitSeconds = 21;

constexpr std::array<std::string_view, kTopTenPlaces + 1> kOrdinalPhrases = {
    "",          "first.wav",   "second.wav", "third.wav", "fourth.wav", "fifth.wav",
    "sixth.wav", "seventh.wav", "eighth.wav", "ninth.wav", "tenth.wav"};

// Restores the network's time-out when the fetch ends, however it ends.
class FetchTimeout {
  public:
    FetchTimeout(platform::Internet& internet, int ms)
        : internet_(internet), usual_(internet.timeoutMs()) {
        internet_.setTimeoutMs(ms);
    }
    ~FetchTimeout() { internet_.setTimeoutMs(usual_); }
    FetchTimeout(const FetchTimeout&) = delete;
    FetchTimeout& operator=(const FetchTimeout&) = delete;

  private:
    platform::Internet& internet_;
    int usual_;
};

}  // namespace

TopTenServers serversOf(const OnlineSettings& settings) {
    return TopTenServers{[&settings](const std::string& hsfile) {
                             return webAddress(settings.webhost, kListFolderPath + hsfile);
                         },
                         [&settings] { return ftpAccount(settings); }};
}

TopTenOnline::TopTenOnline(platform::Platform& platform, GameState& state, GameSounds& sounds,
                           common::BlockingWait& wait, TopTenList& list, std::string folder,
                           TopTenServers servers)
    : platform_(platform),
      state_(state),
      sounds_(sounds),
      wait_(wait),
      list_(list),
      folder_(std::move(folder)),
      servers_(std::move(servers)) {
    platform_.internet.onStateChanged = [this](int State) { Inet1_StateChanged(State); };
}

TopTenOnline::~TopTenOnline() {
    platform_.internet.onStateChanged = nullptr;
}

int TopTenOnline::grabhighscorelist(TopTenList& list) {
    const std::string address = servers_.listAddress(list.hsfile);
    if (address.empty()) return 0;
    std::string reply;
    try {
        platform::Internet& internet = platform_.internet;
        FetchTimeout shorter(internet, std::min(internet.timeoutMs(), kListFetchTimeoutMs));
        reply = platform_.internet.openUrl(address);
    } catch (const platform::NetError&) {
        return 0;
    }
    const int ok2 = readTopTenList(reply, list);
    if (ok2 == 1) fillList3(list);
    return ok2;
}

// Each place as three items (id, score, name), then a closing "----".
void TopTenOnline::fillList3(const TopTenList& list) {
    List3.clear();
    for (int place = 1; place <= kTopTenPlaces; ++place) {
        List3.push_back(list.hsids[place]);
        List3.push_back(platform::numberText(list.hsscores[place]));
        List3.push_back(list.hsnames[place]);
    }
    List3.push_back("----");
}

void TopTenOnline::Command1_Click() {}

// Fetches whatever list the list-file name names at the moment.
void TopTenOnline::Command2_Click() {
    grabhighscorelist(list_);
}

void TopTenOnline::Command3_Click() {
    posthighscorelist();
}

void TopTenOnline::howdIdo() {
    // The report waits, shows dialogs and uploads inside the game tick: no
    // key, click or tick may act on the game meanwhile.
    common::BlockingWait::Busy busy(wait_);
    common::PhraseQueue& phrases = sounds_.phrases();
    const RunningGame& game = state_.game;
    list_.hsfile = topTenFileName(game.gamemode, state_.map.mapnumber, game.difficulty);
    if (grabhighscorelist(list_) == 0) {
        phrases.say("nointernet.wav", 18);
        return;
    }
    phrases.say("submitscore.wav", 18);
    const int place = placeOf(list_, game.score);
    if (place == 0) {
        phrases.say("nottop10.wav", 18);
        return;
    }
    const std::string gameid = platform::numberText(game.gameid);
    if (alreadyListed(list_, gameid)) {
        phrases.say("noteligible.wav", 18);
        return;
    }
    phrases.say("top10.wav", 18);
    phrases.say("youarein.wav", 12);
    phrases.say(kOrdinalPhrases[place], 8);
    phrases.say("placewithscoreof.wav", 20);
    common::saynumber(phrases, game.score, state_.scratch.numberhold);
    phrases.say("points.wav", 6);
    const std::optional<std::string> name = askName();
    // Cancel is the player's way out of the prompt: the list stays as
    // fetched and nothing is sent.
    if (!name) {
        speak(newVoice().get(), "Your score was not sent.");
        return;
    }
    enterPlace(list_, place, gameid, game.score);
    list_.hsnames[place] = *name;
    posthighscorelist();
}

// The queued report is heard out before each prompt. An empty answer asks
// again; nothing when the box is cancelled.
std::optional<std::string> TopTenOnline::askName() {
    for (;;) {
        const std::unique_ptr<platform::Voice> voice = newVoice();
        wait_.hold(kNamePromptWaitSeconds);
        Beep();
        speak(voice.get(), "Please type your name and press enter");
        const std::optional<std::string> typed =
            platform_.dialogs.inputBoxOrCancel("Enter your name", "High score");
        if (!typed) return std::nullopt;
        std::string name = listName(*typed);
        if (!name.empty()) return name;
    }
}

// With no voice to be had the sentence goes to the screen reader, so the
// player still hears it.
std::unique_ptr<platform::Voice> TopTenOnline::newVoice() {
    try {
        std::unique_ptr<platform::Voice> voice = platform_.voices.createVoice();
        voice->setRate(kReportRate);
        voice->setVolume(kSentenceVolume);
        return voice;
    } catch (const platform::VoiceError&) {
        return nullptr;
    }
}

void TopTenOnline::speak(platform::Voice* voice, const std::string& sentence) {
    if (voice) {
        try {
            voice->speak(sentence, platform::SpeakSync);
            return;
        } catch (const platform::VoiceError&) {
        }
    }
    platform_.screenReader.say("nvda", sentence, false);
}

// The system's beep: a short tone on the slot that carries nothing once a
// game has ended, so no phrase or event sound is cut.
void TopTenOnline::Beep() {
    sounds_.playEvent(slots::kGameEnd, "beep.wav");
}

}  // namespace turvane
