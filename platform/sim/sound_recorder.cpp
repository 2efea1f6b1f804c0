/*
 * Wraps a sound device so that its use is logged while the device does the work. SoundRecorder
 * opens each file through the device and returns a RecordingBuffer that owns the real buffer and
 * forwards every call to it. In both classes the device call comes before the print, so a call
 * that throws leaves no line. Previews are wrapped by recordPreview instead.
 */
#include "platform/sim/sound_recorder.h"

#include "platform/sim/display_path.h"
#include "platform/sim/preview_recorder.h"

namespace platform {

namespace {

// Plays and stops print on every call; a setting prints when the device took
// it and it differs from the buffer's current value (a program that sets the
// same volume every tick changes nothing a player hears).
class RecordingBuffer final : public SoundBuffer {
  public:
    // The prefix is built once per buffer; slot 3 gives "sound 3 " before every line.
    RecordingBuffer(std::unique_ptr<SoundBuffer> buffer, Transcript& transcript, int slot)
        : buffer_(std::move(buffer)),
          transcript_(transcript),
          prefix_("sound " + std::to_string(slot) + ' ') {}

    void play(bool loop) override {
        buffer_->play(loop);
        print(loop ? "play loop" : "play once");
    }
    void stop() override {
        buffer_->stop();
        print("stop");
    }
    void setVolume(int hundredthsDb) override {
        // The old value must be read before the call, which may overwrite it.
        const int before = buffer_->volume();
        buffer_->setVolume(hundredthsDb);
        if (hundredthsDb != before) print("volume " + std::to_string(hundredthsDb));
    }
    void setPan(int pan) override {
        const int before = buffer_->pan();
        buffer_->setPan(pan);
        if (pan != before) print("pan " + std::to_string(pan));
    }
    void setFrequency(int hz) override {
        const int before = buffer_->frequency();
        buffer_->setFrequency(hz);
        // Here the device's value is read again, unlike for volume and pan. If a request for 44100
        // leaves the buffer at 22050, nothing prints; if the value moves, the line shows the
        // requested hz.
        if (buffer_->frequency() != before) print("frequency " + std::to_string(hz));
    }
    void setCurrentPosition(long bytes) override {
        buffer_->setCurrentPosition(bytes);
        print("position " + std::to_string(bytes));
    }
    // Queries go straight to the wrapped buffer and no state is cached here, so a sound that ends
    // by itself is seen as stopped.
    bool isPlaying() const override { return buffer_->isPlaying(); }
    int volume() const override { return buffer_->volume(); }
    int pan() const override { return buffer_->pan(); }
    int frequency() const override { return buffer_->frequency(); }
    long currentPosition() const override { return buffer_->currentPosition(); }
    long lengthBytes() const override { return buffer_->lengthBytes(); }

  private:
    void print(const std::string& what) { transcript_.event(prefix_ + what); }

    std::unique_ptr<SoundBuffer> buffer_;
    Transcript& transcript_;
    std::string prefix_;
};

}  // namespace

std::unique_ptr<SoundBuffer> SoundRecorder::createBufferFromFile(const std::string& path,
                                                                 int slot) {
    std::unique_ptr<SoundBuffer> buffer = device_.createBufferFromFile(path, slot);
    // A caller that leaves out the slot gets the default -1, which appears in the line as "sound
    // -1 load".
    transcript_.event("sound " + std::to_string(slot) + " load " + displayPath(folder_, path));
    return std::make_unique<RecordingBuffer>(std::move(buffer), transcript_, slot);
}

std::unique_ptr<PreviewPlayer> SoundRecorder::openPreview(const std::string& path, int channel) {
    return recordPreview(device_.openPreview(path, channel), transcript_, channel, folder_, path);
}

}  // namespace platform
