// The probe: a small program for the scenario runner's own tests. Every
// window event it gets becomes a caption, and keys ask each simulated service
// for what it does, so one transcript shows every command and event at work.
#include <memory>
#include <string>
#include <vector>

#include "platform/api/keys.h"
#include "platform/core/numbers.h"
#include "platform/core/textfile.h"
#include "platform/sim/display_path.h"
#include "platform/sim/scenario_programs.h"

namespace {

using namespace platform;

// Reports through the window caption: each handler sets a new one, and a key press also runs the
// action act() has for that key. Two timers serve it: tick_ counts in captions, holder_ lets
// hold() wait without stopping the scheduler.
class ProbeWindow final : public ProgramWindow {
  public:
    explicit ProbeWindow(Platform& platform)
        : ProgramWindow(platform.scheduler),
          p_(platform),
          tick_(
              platform.scheduler, [this] { say("tick " + std::to_string(++ticks_)); }, 250, false),
          holder_(
              platform.scheduler, [this] { holder_.setInterval(0); }, 0) {}

    void Form_Load() override { say("load " + p_.process.commandLine()); }
    void Form_Activate() override { say("activate"); }
    void Form_Deactivate() override { say("deactivate"); }
    void Form_Resize() override {
        say("resize " + std::to_string(width()) + ' ' + std::to_string(height()));
    }
    // The caption comes before the action, so a transcript shows the key first and then what it
    // caused: for S, "keydown 83 0" and then the sound calls.
    void Form_KeyDown(int KeyCode, int Shift) override {
        say("keydown " + std::to_string(KeyCode) + ' ' + std::to_string(Shift));
        act(KeyCode);
    }
    void Form_KeyUp(int KeyCode, int Shift) override {
        say("keyup " + std::to_string(KeyCode) + ' ' + std::to_string(Shift));
    }
    void Form_MouseDown(int Button, int Shift, double X, double Y) override {
        say("mousedown " + mouse(Button, Shift, X, Y));
    }
    void Form_MouseMove(int Button, int Shift, double X, double Y) override {
        say("mousemove " + mouse(Button, Shift, X, Y));
    }
    void Form_MouseUp(int Button, int Shift, double X, double Y) override {
        say("mouseup " + mouse(Button, Shift, X, Y));
    }
    void Form_DblClick() override { say("dblclick"); }
    void Form_OLEDragDrop(const std::string& control,
                          const std::vector<std::string>& files) override {
        // An empty control name stands for the form itself, giving "drop form" followed by each
        // file.
        std::string text = "drop " + (control.empty() ? std::string("form") : control);
        for (const std::string& f : files) text += ' ' + displayPath(folder(), f);
        say(text);
    }

  private:
    std::string folder() const { return p_.process.programFolder(); }
    void say(const std::string& text) { p_.window.setCaption(text); }
    static std::string mouse(int button, int shift, double x, double y) {
        return std::to_string(button) + ' ' + std::to_string(shift) + ' ' + numberText(x) + ' ' +
               numberText(y);
    }

    // Waits by handling scheduler events until holder_'s callback sets its interval back to 0;
    // hold(200) returns once that timer has fired. Other events and timers run meanwhile, so
    // captions such as ticks can appear before "held", and handlers may be entered again. A nested
    // hold would restart the same timer, and both loops would end on its one 0. With 0 ms the loop
    // is skipped.
    void hold(int ms) {
        holder_.setInterval(ms);
        while (holder_.interval() != 0) p_.scheduler.waitForEvents();
    }

    // Letter keys have the codes of their capital letters, so the cases are written as characters.
    // A key without a case does nothing beyond its caption.
    void act(int key) {
        switch (key) {
            case 'S':
                playSound(false);
                break;
            case 'L':
                playSound(true);
                break;
            case 'X':
                // There is no buffer until S or L has been pressed.
                if (sound_) sound_->stop();
                break;
            case 'M':
                p_.dialogs.messageBox("Hello \"world\"");
                break;
            case 'I':
                say("typed " + p_.dialogs.inputBox("Your name?", "Probe", "nobody"));
                break;
            case 'O': {
                const auto file = p_.dialogs.openFile("Sounds|*.wav|All|*.*");
                // A dialog closed without a choice gives an empty result, which must not be
                // dereferenced.
                say(file ? "chose " + displayPath(folder(), *file) : "no file");
                break;
            }
            case 'P':
                p_.pointer.setPosition(100, 200);
                break;
            case 'B':
                // Pressed and released as a pair, so no button is left down.
                p_.pointer.buttonEvent(MouseButton::Right, true);
                p_.pointer.buttonEvent(MouseButton::Right, false);
                break;
            case 'H':
                hold(200);
                say("held");
                break;
            case 'W': {
                TextFileWriter out(folder() + "/probe.txt");
                out.line("written");
                out.commit();
                break;
            }
            case 'A':
                appendLine("log.txt", "appended");
                break;
            case 'N':
                // One argument looks like a number and one holds a blank, to show that both stay
                // whole and separate.
                p_.process.launch(folder() + "/other.x", {"1.5", "two words"}, folder());
                break;
            case 'G':
                fetch();
                break;
            case 'V':
                p_.voices.createVoice()->speak("Hello", SpeakAsync | SpeakPurgeBeforeSpeak);
                break;
            case 'R':
                p_.screenReader.say("nvda", "read me", true);
                break;
            case 'K':
                p_.keys.sendChord({keys::kCtrl, keys::kShift, keys::kT});
                break;
            case 'Z':
                p_.window.minimize();
                break;
            case 'Q':
                say("random " + numberText(p_.random.next()));
                break;
            case 'T':
                // Switches the ticking on and off. The count is not reset: stopped after "tick 3",
                // it goes on with "tick 4".
                tick_.setEnabled(!tick_.enabled());
                break;
            case 'C':
                // Tests for a buffer first, so the answer before any sound was loaded is "silent".
                say(sound_ && sound_->isPlaying() ? "playing" : "silent");
                break;
            case 'E':
                p_.scheduler.endProgram();
        }
    }

    // Makes a fresh buffer for each press; the assignment destroys the one before it. Volume, pan,
    // frequency and position are set before play, so the sound starts with them. S plays once, L
    // passes loop as true.
    void playSound(bool loop) {
        sound_ = p_.sound.createBufferFromFile(folder() + "/beep.wav", 3);
        sound_->setVolume(-600);
        sound_->setVolume(-600);  // unchanged: not printed again
        sound_->setPan(-2000);
        sound_->setFrequency(44100);
        sound_->setCurrentPosition(0);
        sound_->play(loop);
    }

    void fetch() {
        // When openUrl throws, the "got" caption is never set, so exactly one of the two captions
        // appears. Exceptions other than NetError pass through to the caller.
        try {
            say("got " + p_.internet.openUrl("http://example.test/v.txt"));
        } catch (const NetError& e) {
            say("fetch failed");
        }
    }

    // A reference, so the Platform must outlive the window. It is declared first and thus set
    // before the timers, whose callbacks reach it through this.
    Platform& p_;
    Timer tick_;
    // An interval of 0 means nobody is waiting; hold() reads it as its end signal.
    Timer holder_;
    int ticks_ = 0;
    std::unique_ptr<SoundBuffer> sound_;
};

}  // namespace

// The macro supplies the platform argument, and the caller becomes the owner of the window
// returned.
SCENARIO_PROGRAM(probe) {
    return std::make_unique<ProbeWindow>(platform);
}
