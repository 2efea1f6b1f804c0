// TheZorvel's state and procedures apart from its window's controls: the
// entry store and its file, speech, sound effects, the preview channels with
// their cross-fades, the wait, and the 10 ms preview timer. The window owns
// one Launcher and turns its events into calls here.
#pragma once

#include <functional>
#include <string>

#include "common/blocking_wait.h"
#include "platform/api/platform.h"
#include "thezorvel/engine/entry_store.h"
#include "thezorvel/engine/error_log.h"
#include "thezorvel/engine/preview_channels.h"
#include "thezorvel/engine/preview_fader.h"
#include "thezorvel/engine/shelf_file.h"
#include "thezorvel/engine/sound_effects.h"
#include "thezorvel/engine/speech_output.h"
#include "thezorvel/engine/trig_tables.h"

namespace thezorvel {

inline constexpr const char* kProgramName = "thezorvel";

class Launcher {
  public:
    // `editorShown` tells whether the entry editor panel is showing.
    Launcher(platform::Platform& platform, TextCanvas& canvas, std::function<bool()> editorShown);

    // Reads shelf.ini and selects the first entry of shelf 1, then starts
    // the preview: the selected entry's, faded in, when `tempsilent` is 0;
    // the silent file without a fade when it is 1. Enables Timer1. Says what
    // it and loadprogress could not read (the preview then starts silently).
    void loadshelf(int tempsilent);
    // Rewrites shelf.ini whole. A failure is logged and spoken; the entries
    // stay in memory for the next try. False when the file was not written,
    // as for the whole run when loadshelf could not read it.
    bool saveshelf();
    // Reads progress2.ini when it exists (the defaults stay otherwise) and
    // gives its rate to the voice. One that cannot be read is never saved
    // over; loadshelf says so, after the greeting.
    void loadprogress();
    // Rewrites progress2.ini. A failure is logged and spoken.
    void saveprogress();
    // Finds the screen reader of speech mode 3 (loadjaws) and follows it:
    // should it be found not to answer while mode 3 is chosen, whenever
    // that becomes known, the built-in voice takes over (jawsNotResponding)
    // and that is kept; the texts it never spoke follow the notice, unless
    // a newer text found the loss first and was said in their place.
    void loadjaws();
    // The player chose mode 3: a reader lost before is looked for again at
    // once and given its chance; should it still fail, that is told.
    void jawsChosen();
    // Back to the built-in voice, saying why. The caller saves the mode.
    void jawsNotResponding();
    // Removes the hidden temporaries a crash left while saving shelf.ini or
    // progress2.ini. Only once no other copy of the program can be saving.
    void removeLeftoverTemporaries();

    void sayit(const std::string& text);
    void makesound(const std::string& file) { effects.makesound(file, 0, 0, 0, kNextSlot); }
    void hold(double seconds) { wait.hold(seconds); }

    // The window's focus changed, or it was minimised or restored: the
    // preview tick looks at once (on its step), however long it was resting.
    void wakePreviewTick();

    std::string programFile(const std::string& name) const;
    const std::string& folder() const { return folder_; }
    platform::Platform& services() { return platform_; }

  private:
    void screenReaderChanged(platform::ReaderState state, const std::string& reason,
                             const std::vector<std::string>& unsaid);
    // Falls back for a loss the reader is found in, logged with its reason.
    void fallBack(const std::string& reason);
    // Timer1's handler: the fader's tick, then the wait until the next one.
    void previewTick();

    platform::Platform& platform_;
    std::string folder_;
    // Files that were there at start but could not be read: they are kept as
    // they are, never replaced by what this run holds.
    bool shelfKept_ = false;
    bool progressKept_ = false;
    std::string startNotice_;  // what loadprogress leaves loadshelf to say
    // A text found the reader lost and fell back before the reader's news
    // of that loss came: the news is then neither logged nor told again,
    // and the older texts it brings are not said after that newer one.
    bool fellBackBeforeNews_ = false;
    // shelf.ini as this run last read or wrote it: a hand edit made since is
    // kept aside before the next save replaces it.
    ShelfKnown shelfKnown_;
    long long lastTickMs_ = 0;  // when Timer1 last ticked, for its step

  public:
    ErrorLog log;
    EntryStore store;
    SpeechOutput speech;
    SoundEffects effects;
    PreviewChannels previews;
    PreviewFader fader;
    common::BlockingWait wait;
    platform::Timer Timer1;
    TrigTables tables;
};

}  // namespace thezorvel
