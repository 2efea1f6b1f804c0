// The cross-fades of the previews: when the selection moves, the old preview
// fades out on one channel while the new one fades in on the other, both
// optionally sliding across the stereo field, and the new entry's name is
// spoken part-way in. The same 10 ms tick keeps looping previews looping and
// fades the preview away while the window is minimised or not active.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/api/window.h"
#include "thezorvel/engine/entry_store.h"
#include "thezorvel/engine/preview_channels.h"
#include "thezorvel/engine/speech_output.h"

namespace thezorvel {

inline constexpr int kNoChannel = -1;
inline constexpr int kFadeStep = 3;  // levels a tick
inline constexpr int kFullLevel = 100;
inline constexpr int kNameLevel = 48;      // the fade-in's 16th tick
inline constexpr int kSlideStep = 200;     // balance a tick
inline constexpr int kSlideOffset = 5000;  // where a sliding preview starts or ends
inline constexpr int kTickMs = 10;
// With nothing fading, looping soon or owed, the tick rests this long between
// looks at the focus (the window's own focus events wake it at once).
inline constexpr int kRestingTickMs = 250;

struct FadeState {
    int channel = 0;  // the selected entry's channel
    int fadeinchannel = kNoChannel;
    int fadeinlevel = 0;
    int fadeoutchannel = kNoChannel;
    double fadeoutlevel = 0;
    std::array<int, kPreviewChannels> pannow{};
    std::array<int, kPreviewChannels> pantarget{};
    int fading = 0;
    int appactive = 1;
    // A fade-out cut short by another one on the other channel keeps fading
    // here until it is silent, instead of sounding on to the end of its file.
    int trailchannel = kNoChannel;
    double traillevel = 0;
    // The next return to the active window fades the preview in without
    // speaking its name; and the fade-in under way is such a return.
    bool returnwithoutname = false;
    bool fadeinwithoutname = false;
};

class PreviewFader {
  public:
    struct Services {
        EntryStore& store;
        PreviewChannels& previews;
        SpeechOutput& speech;
        platform::WindowServices& window;
        std::function<bool()> editorShown;
        // A fade has begun outside the tick: the tick is needed every
        // kTickMs again (none in tests that step the tick by hand).
        std::function<void()> wakeTick = {};
    };

    explicit PreviewFader(const Services& services) : s_(services) {}

    FadeState& state() { return fade_; }
    const FadeState& state() const { return fade_; }

    static int theother(int c) { return c == 0 ? 1 : 0; }

    // Selects `target` and cross-fades to its preview; `slide` -1 lets the
    // new preview enter from the left while the old leaves to the right, +1
    // the mirror, 0 moves no balance.
    void switchpreview(int target, int slide);
    // Fades the current channel out from `level`, as the keys, drops and the
    // focus handling do.
    void fadeOutCurrent(double level = kFullLevel);
    // Opens the selected entry's preview (or the silent file) on the current
    // channel and fades it in alone, every balance centred; its name is said
    // part-way unless `sayName` is false.
    void fadeInSelected(bool sayName = true);
    // Says the selected entry's name, unless it is kept silent.
    void saySelectedName();
    // Opens a file on the current channel at level 0, stopping the channel
    // when the open is refused so no older preview is raised in its place.
    void openOnChannel(const std::string& file);
    // The next return of the preview to the active window leaves its name
    // unspoken: the player has just heard something else there.
    void returnWithoutName() { fade_.returnwithoutname = true; }
    // The window is activated. From its first activation on, a program that
    // is not active means the player went elsewhere. A running screen reader
    // reads the title as the window is activated (in the caption modes): the
    // name the preview would say part-way goes there first, and only there,
    // at the start (after what the title gathered) and on the player's
    // return. A return that puts nothing there rests the title.
    void windowActivated();
    // Counts the window as activated once, without the reader's part.
    void setWindowShown();
    // The editor has closed: the selected preview fades in, its name said
    // part-way unless `sayName` is false; that is the return to the window.
    void editorClosed(bool sayName);

    // The 10 ms tick.
    void Timer1_Timer();
    // How long the tick may wait before the next one: kTickMs while a fade,
    // a slide or an owed name needs every tick, or a looping preview nears
    // its end; kRestingTickMs otherwise.
    int nextTickMs() const;

  private:
    // A fade-out that another fade takes the place of goes on as the trail.
    void trailAbandonedFadeOut();
    void handleFocus(bool& endTick);
    void returnFromElsewhere();
    bool selectedNameIsRead() const;
    bool playerHere() const;
    void sayOwedName();
    void stepFades();
    bool stepFadeIn();
    bool stepFadeOut();
    bool stepTrail();
    bool stepSlides();
    void forgetFadesOn(int channel);
    void startFading();
    std::optional<int> msUntilLoopEnds() const;
    std::string previewOf(int index) const;

    Services s_;
    FadeState fade_;
    bool windowShown_ = false;
    // The fade-in's name was due while the keyboard was elsewhere.
    bool nameOwed_ = false;
};

}  // namespace thezorvel
