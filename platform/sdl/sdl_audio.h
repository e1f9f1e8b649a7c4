#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/audio/audio_system.h"
#include "platform/engine/frame_runner.h"

struct Mix_Chunk;

namespace engine {
class Log;
class Resources;
}

namespace sdl {

/// Makes the engine's voices heard with SDL_mixer. Each frame Follow() compares the voice
/// list with what is sounding: a new voice (a player's new serial) starts on a free
/// channel, looped or once; a voice that is gone is stopped; volume and pause follow the
/// list. A one-shot that ends on the mixer before the list lets it go is not started again,
/// and its channel belongs to whatever sound the mixer gives it next. Clips are decoded once
/// per resource path and kept.
///
/// Without an audio device the game stays silent: Open() fails with one Warning line and
/// Follow() does nothing.
class SdlAudio final : public engine::AudioSink {
public:
    static constexpr int CHANNELS = 32;

    SdlAudio(const engine::Resources& resources, engine::Log& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Opens the audio device; false when there is none.
    bool Open();
    bool IsOpen() const { return open_; }
    void Follow(const std::vector<engine::AudioVoice>& voices) override;
    /// Holds every channel while the game stands still, or lets those go on that the voice
    /// list has not paused.
    void Hold(bool held);

    /// Channels sounding now (paused ones included).
    int SoundingCount() const;
    /// True when the voice of this player and serial has a channel.
    bool IsSounding(engine::InstanceId source, uint32_t serial) const;

private:
    struct Playing {
        engine::InstanceId source = 0;
        uint32_t serial = 0;
        /// -1 once the sound has ended on its own or was dropped for want of a channel.
        int channel = -1;
        bool seen = false;
        bool paused = false;
    };

    Mix_Chunk* Chunk(const std::string& clip);

    const engine::Resources& resources_;
    engine::Log& log_;
    bool open_ = false;
    std::vector<Playing> playing_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace sdl
