#include "platform/core/wav_loader.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/api/sound.h"
#include "platform/core/bounded_read.h"
#include "platform/core/mixer.h"
#include "platform/core/resample.h"

namespace platform {

namespace {

// The file's bytes as they were read, without a copy.
using Bytes = std::string;

[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw SoundError("cannot load sound file '" + path + "': " + why);
}

// Ten minutes at the highest rate with 64 channels of 32 bits would be more,
// but no sound these programs play comes near this; past it a file is no
// sound of ours, and reading it whole would only take the memory.
constexpr std::uint64_t kMaxWavBytes = 1024 * 1024 * 1024;

// The file whole, read only when it is a plain file of a sound's size: a pipe
// or a device named as a sound is refused instead of waited on or read forever.
Bytes readWholeFile(const std::string& path) {
    FileRead file = readBoundedFile(path, kMaxWavBytes);
    if (file.status == FileRead::Status::Missing) fail(path, std::strerror(ENOENT));
    if (!file.read()) fail(path, file.reason);
    return std::move(file.bytes);
}

std::uint64_t littleEndian(const Bytes& b, std::size_t at, int size) {
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

bool tagAt(const Bytes& b, std::size_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

// libsndfile opens a file whose data chunk is cut short without complaint,
// shortening the sound silently, so walk the RIFF chunks and compare the
// data chunk's declared size with the bytes that follow it.
void checkRiffStructure(const std::string& path, const Bytes& b) {
    const bool rf64 = tagAt(b, 0, "RF64");
    if (!(tagAt(b, 0, "RIFF") || rf64) || !tagAt(b, 8, "WAVE")) fail(path, "not a WAV file");
    std::uint64_t rf64DataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        std::uint64_t size = littleEndian(b, at + 4, 4);
        if (tagAt(b, at, "ds64") && at + 8 + 24 <= b.size())
            rf64DataSize = littleEndian(b, at + 16, 8);
        if (tagAt(b, at, "data")) {
            if (rf64 && size == 0xFFFFFFFF) size = rf64DataSize;
            const std::uint64_t present = b.size() - (at + 8);
            if (size > present) {
                fail(path, "truncated: its header declares " + std::to_string(size) +
                               " bytes of sound, the file holds " + std::to_string(present));
            }
            return;
        }
        at += 8 + size + (size & 1);
    }
    fail(path, "truncated: no sound data");
}

// libsndfile reading from the bytes already in memory, so the file is read once.
struct MemoryReader {
    const Bytes& bytes;
    sf_count_t position = 0;

    static sf_count_t length(void* self) {
        return static_cast<sf_count_t>(static_cast<MemoryReader*>(self)->bytes.size());
    }
    static sf_count_t seek(sf_count_t offset, int whence, void* self) {
        auto& r = *static_cast<MemoryReader*>(self);
        const sf_count_t base = whence == SEEK_SET   ? 0
                                : whence == SEEK_CUR ? r.position
                                                     : length(self);
        r.position = std::clamp<sf_count_t>(base + offset, 0, length(self));
        return r.position;
    }
    static sf_count_t read(void* to, sf_count_t count, void* self) {
        auto& r = *static_cast<MemoryReader*>(self);
        const sf_count_t n = std::clamp<sf_count_t>(length(self) - r.position, 0, count);
        std::memcpy(to, r.bytes.data() + r.position, static_cast<std::size_t>(n));
        r.position += n;
        return n;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* self) { return static_cast<MemoryReader*>(self)->position; }
};

bool isWavFamily(int format) {
    const int major = format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64;
}

// A header's rate, channel count and length decide how much memory the
// conversion takes, so values no real sound has are refused before anything
// is allocated: a made-up rate of 2 GHz would ask for a filter of gigabytes,
// 1 Hz for 22050 output frames per input frame.
void checkBounds(const std::string& path, const SF_INFO& info) {
    if (info.samplerate < kMinWavRate || info.samplerate > kMaxWavRate) {
        fail(path, "its sample rate of " + std::to_string(info.samplerate) + " Hz is outside " +
                       std::to_string(kMinWavRate) + " to " + std::to_string(kMaxWavRate) + " Hz");
    }
    if (info.channels < 1 || info.channels > kMaxWavChannels) {
        fail(path, "it has " + std::to_string(info.channels) + " channels; a sound has 1 to " +
                       std::to_string(kMaxWavChannels));
    }
    if (info.frames > static_cast<sf_count_t>(info.samplerate) * kMaxWavSeconds) {
        fail(path, "it lasts longer than " + std::to_string(kMaxWavSeconds) + " seconds");
    }
}

// Full scale as libsndfile reads integer samples into float.
constexpr float kFullScale = 32768.0f;

std::vector<std::int16_t> toInt16(const std::vector<float>& samples) {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float scaled = std::nearbyint(samples[i] * kFullScale);
        // Huge float samples can add up to infinities of both signs in the
        // rate conversion, and their sum is no number: silence, like one.
        out[i] = std::isnan(scaled)
                     ? 0
                     : static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    }
    return out;
}

// A float file may hold samples that are no number or infinite; they are
// silence, before the rate conversion could spread them to their neighbours.
float finiteOrSilence(float sample) {
    return std::isfinite(sample) ? sample : 0.0f;
}

std::vector<float> toStereo(const std::vector<float>& interleaved, int channels) {
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    std::vector<float> stereo(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        const float* in = &interleaved[f * static_cast<std::size_t>(channels)];
        stereo[2 * f] = finiteOrSilence(in[0]);
        stereo[2 * f + 1] = finiteOrSilence(channels > 1 ? in[1] : in[0]);
    }
    return stereo;
}

}  // namespace

DecodedSound loadWav(const std::string& path) {
    const Bytes bytes = readWholeFile(path);
    checkRiffStructure(path, bytes);

    MemoryReader reader{bytes};
    SF_VIRTUAL_IO io{&MemoryReader::length, &MemoryReader::seek, &MemoryReader::read,
                     &MemoryReader::write, &MemoryReader::tell};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open_virtual(&io, SFM_READ, &info, &reader),
                                                     &sf_close);
    if (!file) fail(path, sf_strerror(nullptr));
    if (!isWavFamily(info.format)) fail(path, "not a WAV file");
    checkBounds(path, info);

    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) *
                                   static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_float(file.get(), interleaved.data(), info.frames);
    if (got != info.frames) fail(path, "truncated: the sound data ends early");

    return DecodedSound{
        toInt16(resampleStereo(toStereo(interleaved, info.channels), info.samplerate, kBufferRate)),
        info.samplerate};
}

}  // namespace platform
