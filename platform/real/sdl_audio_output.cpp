#include "platform/real/sdl_audio_output.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/api/sound.h"

namespace platform {

namespace {

void pullMixer(void* mixer, Uint8* stream, int bytes) {
    constexpr int kBytesPerFrame = 2 * sizeof(std::int16_t);
    static_cast<Mixer*>(mixer)->renderInt16(reinterpret_cast<std::int16_t*>(stream),
                                            static_cast<std::size_t>(bytes / kBytesPerFrame));
}

std::string requestedDriver() {
    const char* named = std::getenv("SDL_AUDIODRIVER");
    return named && *named ? named : "the default audio driver";
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(Mixer& mixer, int deviceFrames) {
    if (deviceFrames < 1 || deviceFrames > 65535) {
        throw SoundError("audio device block of " + std::to_string(deviceFrames) +
                         " frames is outside 1..65535");
    }
    // SDL would otherwise install SIGINT/SIGTERM handlers and swallow the
    // signals that should end the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw SoundError("cannot start audio with " + requestedDriver() + ": " + SDL_GetError());
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    driverName_ = driver ? driver : "";

    SDL_AudioSpec wanted{};
    wanted.freq = mixer.rate();
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(deviceFrames);
    wanted.callback = &pullMixer;
    wanted.userdata = &mixer;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware takes and
    // still calls us with our rate, format and block size.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw SoundError("cannot open the audio device of driver '" + driverName_ + "': " + why);
    }
    deviceFrames_ = obtained.samples;
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing waits for a running callback, so the mixer is free afterwards.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform
