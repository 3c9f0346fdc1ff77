#pragma once

#include <map>
#include <string>

struct Mix_Chunk;

namespace engine {

class Log;

/// The sound card through SDL2_mixer. Opening it may fail (no card, no
/// driver): the device then stays silent, says why in one log line, and
/// every call still works and plays nothing. Never a reason to stop.
class SoundDevice {
 public:
  /// Channels mixed at once; one-shots overlap on free ones.
  static constexpr int kChannels = 32;

  /// withDevice false: silent from the start, without a word (pictures of
  /// headless runs, whose logs must not depend on the machine).
  explicit SoundDevice(bool withDevice = true);
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  bool silent() const { return !open_; }
  /// Empty while the device is open.
  const std::string& whySilent() const { return whySilent_; }
  /// Where the one line about a silent device (written at once, the first
  /// time) and unloadable files go.
  void setLog(Log* log);

  /// Starts the file (loaded once, then kept) on a free channel; volume 0
  /// to 1, pan -1 (left) to 1 (right). Returns the channel, or -1 when
  /// silent, the file does not load or every channel is busy.
  int play(const std::string& file, float volume, bool loop, float pan = 0.0f);
  void stop(int channel);
  void setVolume(int channel, float volume);
  bool playing(int channel) const;
  /// The channel's volume, 0 to 1; 0 when silent.
  float volume(int channel) const;
  std::size_t loadedFiles() const { return chunks_.size(); }

 private:
  /// Says why, on stderr now and in the log once it is set.
  void runSilent(const std::string& reason);

  Mix_Chunk* load(const std::string& file);

  bool open_ = false;
  bool subsystemStarted_ = false;
  bool reported_ = false;
  Log* log_ = nullptr;
  std::string whySilent_;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file did not load (tried once)
};

}  // namespace engine
