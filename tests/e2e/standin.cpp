// A stand-in for a program, for testing the end-to-end helper itself: one SDL
// window and the same audio device format as the programs. Space plays a
// 440 Hz tone of exactly 300 ms; Escape or closing the window ends it.
#include <SDL.h>

#include <atomic>
#include <cmath>

namespace {

constexpr int kRate = 22050;
constexpr int kToneFrames = kRate * 300 / 1000;
std::atomic<int> toneLeft{0};
int phase = 0;

void fill(void*, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<Sint16*>(stream);
    const int frames = bytes / (2 * static_cast<int>(sizeof(Sint16)));
    for (int i = 0; i < frames; ++i) {
        Sint16 value = 0;
        if (toneLeft.load(std::memory_order_relaxed) > 0) {
            value = static_cast<Sint16>(16000 * std::sin(2 * M_PI * 440 * phase++ / kRate));
            toneLeft.fetch_sub(1, std::memory_order_relaxed);
        }
        out[2 * i] = out[2 * i + 1] = value;
    }
}

}  // namespace

int main(int, char**) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // never a window nobody can see
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("e2e stand-in", 0, 0, 200, 100, 0);
    SDL_AudioSpec wanted{}, obtained{};
    wanted.freq = kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 512;
    wanted.callback = fill;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!window || !device) {
        SDL_Log("stand-in: %s", SDL_GetError());
        return 1;
    }
    SDL_Log("stand-in: video %s, audio %s", SDL_GetCurrentVideoDriver(),
            SDL_GetCurrentAudioDriver());
    SDL_PauseAudioDevice(device, 0);
    for (SDL_Event event; SDL_WaitEvent(&event);) {
        if (event.type == SDL_QUIT) break;
        if (event.type != SDL_KEYDOWN || event.key.repeat) continue;
        if (event.key.keysym.sym == SDLK_ESCAPE) break;
        if (event.key.keysym.sym == SDLK_SPACE) toneLeft = kToneFrames;
    }
    SDL_CloseAudioDevice(device);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
