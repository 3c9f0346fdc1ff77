#include "platform/sdl/sound_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "engine/core/bounded_file.h"
#include "engine/core/log.h"

namespace engine {

namespace {
#ifndef __EMSCRIPTEN__
// ALSA's own error lines (a machine without a sound card gets a dozen while
// SDL looks for one) say nothing the one line below does not.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

constexpr int kRate = 44100;
// a larger file is not one of our sounds (it would decode to hundreds of MB)
constexpr std::uintmax_t kLargestSoundFile = 8u << 20;
constexpr int kChunkFrames = 1024;

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// A balance rather than a constant-power law: the near ear keeps the sound's
// full level and only the far one is turned down, so panning never adds to
// the peak a centred sound would reach and the headroom stays as it was.
std::pair<float, float> balance(float pan) {
  const float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
  return {p > 0.0f ? 1.0f - p : 1.0f, p < 0.0f ? 1.0f + p : 1.0f};
}

Uint8 panningLevel(float gain) { return static_cast<Uint8>(std::lround(std::clamp(gain, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

SoundDevice::SoundDevice(bool withDevice) {
  if (!withDevice) {
    reported_ = true;
    return;
  }
#ifndef __EMSCRIPTEN__
  snd_lib_error_set_handler(quietAlsa);
#endif
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    runSilent(SDL_GetError());
    return;
  }
  subsystemStarted_ = true;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
    runSilent(Mix_GetError());
    return;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
}

void SoundDevice::runSilent(const std::string& reason) {
  whySilent_ = "no sound: " + reason + "; the game runs silent";
  // the player sees it once, as the debug log does
  std::fprintf(stderr, "liftsiege: %s\n", whySilent_.c_str());
}

SoundDevice::~SoundDevice() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
  }
  // Tested apart from open_, as the subsystem may have started without the mixer opening.
  if (subsystemStarted_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SoundDevice::setLog(Log* log) {
  log_ = log;
  if (log_ && !open_ && !reported_) {
    reported_ = true;
    log_->write(whySilent_);
  }
}

Mix_Chunk* SoundDevice::load(const std::string& file) {
  if (auto found = chunks_.find(file); found != chunks_.end()) return found->second;
  // the mixer decodes a whole file into memory: only a plain file of a
  // sound's size is given to it (ours are 130 KB at most)
  std::error_code error;
  const bool plain = std::filesystem::is_regular_file(file, error);
  const std::uintmax_t bytes = plain ? std::filesystem::file_size(file, error) : 0;
  if (plain && !error && bytes > kLargestSoundFile) {
    if (log_) log_->print("cannot load the sound file ", file, ": larger than ", byteCountText(kLargestSoundFile));
    chunks_.emplace(file, nullptr);
    return nullptr;
  }
  if (!plain && std::filesystem::exists(file, error)) {
    if (log_) log_->print("cannot load the sound file ", file, ": not a plain file");
    chunks_.emplace(file, nullptr);
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk && log_) log_->print("cannot load the sound file ", file, ": ", Mix_GetError());
  chunks_.emplace(file, chunk);
  return chunk;
}

int SoundDevice::play(const std::string& file, float volume, bool loop, float pan) {
  if (!open_) return -1;
  Mix_Chunk* chunk = load(file);
  if (!chunk) return -1;
  // the volume and the side go on before the start, so no sound begins loud
  // or in the wrong ear; 255 and 255 (centred) takes the panning off the channel
  for (int channel = 0; channel < kChannels; ++channel) {
    if (Mix_Playing(channel)) continue;
    Mix_Volume(channel, mixerVolume(volume));
    const auto [left, right] = balance(pan);
    Mix_SetPanning(channel, panningLevel(left), panningLevel(right));
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
  }
  return -1;
}

// SDL_mixer takes channel -1 as all channels, so the -1 that play() returns on failure must not
// reach it.
void SoundDevice::stop(int channel) {
  if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

void SoundDevice::setVolume(int channel, float volume) {
  if (open_ && channel >= 0) Mix_Volume(channel, mixerVolume(volume));
}

float SoundDevice::volume(int channel) const {
  if (!open_ || channel < 0) return 0.0f;
  // A volume of -1 only asks for the current value.
  return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

bool SoundDevice::playing(int channel) const { return open_ && channel >= 0 && Mix_Playing(channel) != 0; }

}  // namespace engine
