/*
 * Runs the players of the preview channels and reports a missing player or a failed operation as
 * false, so that a fade can go on without handling errors. The operations that return true or
 * false reach the player through onPlayer. mp3open replaces a channel's player, sets its volume,
 * balance, rate and position, and only then runs it.
 */
#include "thezorvel/engine/preview_channels.h"

#include <algorithm>
#include <cctype>

#include "platform/core/numbers.h"
#include "thezorvel/engine/file_paths.h"

namespace thezorvel {

namespace {

// The length test comes first because size() - 4 would wrap round to a huge number on a shorter
// path. "a.Mp3" passes; an empty path does not.
bool endsInMp3(const std::string& path) {
    if (path.size() < 4) return false;
    std::string suffix = path.substr(path.size() - 4);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return suffix == ".MP3";
}

bool validChannel(int channel) {
    return channel >= 0 && channel < kPreviewChannels;
}

}  // namespace

// Level 0 gives -5000, 50 gives -2500 and 100 gives 0. The level is not clamped here.
int previewVolume(double level) {
    return static_cast<int>(platform::roundEven(50 * level - 5000));
}

PreviewChannels::PreviewChannels(platform::SoundDevice& device, std::string programFolder)
    : device_(device), folder_(std::move(programFolder)) {}

std::string PreviewChannels::silentFile() const {
    return programFile(folder_, "sounds/menu/blank.mp3");
}

// Gives null both for a channel out of range and for an empty one, so callers need a single test.
// The channel keeps ownership: the pointer is good only until mp3open replaces or releases the
// player.
platform::PreviewPlayer* PreviewChannels::player(int channel) const {
    return validChannel(channel) ? players_[static_cast<std::size_t>(channel)].get() : nullptr;
}

template <typename Operation>
bool PreviewChannels::onPlayer(int channel, Operation&& operation) {
    platform::PreviewPlayer* p = player(channel);
    if (!p) return false;
    try {
        operation(*p);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool PreviewChannels::mp3open(int channel, const std::string& file, double volume) {
    if (!validChannel(channel) || !endsInMp3(file)) return false;
    // A missing file still gives a successful open, on the silent file, so the fades run as usual.
    const std::string path = findFile(folder_, file).value_or(silentFile());
    auto& slot = players_[static_cast<std::size_t>(channel)];
    // The channel's old preview goes first: it never sounds on after a failed open.
    slot.reset();
    try {
        slot = device_.openPreview(path, channel);
        slot->setVolume(0);
    } catch (const std::exception&) {
        // The player may already be in the slot when setVolume throws; it is released so that the
        // channel does not keep a half-prepared one.
        slot.reset();
        return false;
    }
    // Set before the run: the fader opens at level 0, so its previews start at -5000 and are
    // raised from there.
    mp3volume(channel, previewVolume(volume));
    const bool ready = onPlayer(channel, [](platform::PreviewPlayer& p) {
        p.setBalance(0);
        p.setRate(1.0);
        p.setCurrentPosition(0);
    });
    if (!ready) return false;
    mp3play(channel);
    return true;
}

bool PreviewChannels::mp3run(int channel) {
    return onPlayer(channel, [](platform::PreviewPlayer& p) { p.run(); });
}

bool PreviewChannels::mp3stop(int channel) {
    return onPlayer(channel, [](platform::PreviewPlayer& p) {
        p.stop();
        p.setCurrentPosition(0);
    });
}

bool PreviewChannels::mp3volume(int channel, int v) {
    // -6000 becomes -5000 and 300 becomes 0.
    return setVolume(channel, std::clamp(v, kPreviewFloor, 0));
}

bool PreviewChannels::mp3loopcheck(int channel) {
    return onPlayer(channel, [](platform::PreviewPlayer& p) {
        // Tests for at or past the end, since a tick need not fall exactly on it. The result is
        // true even when no rewind was due.
        if (p.currentPosition() >= p.stopTime()) p.setCurrentPosition(0);
    });
}

bool PreviewChannels::setVolume(int channel, int hundredthsDb) {
    return onPlayer(channel, [=](platform::PreviewPlayer& p) { p.setVolume(hundredthsDb); });
}

bool PreviewChannels::setBalance(int channel, int balance) {
    return onPlayer(channel, [=](platform::PreviewPlayer& p) { p.setBalance(balance); });
}

// An empty channel gives nullopt, as 0 would mean full volume; handleFocus then starts no
// fade-out.
std::optional<int> PreviewChannels::volume(int channel) const {
    const platform::PreviewPlayer* p = player(channel);
    if (!p) return std::nullopt;
    return p->volume();
}

}  // namespace thezorvel
