#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"

namespace sdl {

SdlAudio::SdlAudio(const engine::Resources& resources, engine::Log& log) : resources_(resources), log_(log) {}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Warning(std::string("no sound: ") + SDL_GetError(), "Audio");
        return false;
    }
    // The clips are 22050 Hz mono; the device takes what it likes and SDL converts.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.Warning(std::string("no sound: ") + Mix_GetError(), "Audio");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    open_ = true;
    return true;
}

void SdlAudio::Follow(const std::vector<engine::AudioVoice>& voices) {
    if (!open_) return;
    for (Playing& p : playing_) p.seen = false;
    for (const engine::AudioVoice& voice : voices) {
        auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) {
            return p.source == voice.source && p.serial == voice.serial;
        });
        if (it == playing_.end()) {
            Mix_Chunk* chunk = Chunk(std::string(voice.clip));
            if (!chunk) continue;
            // With every channel busy the sound is dropped: kept without a channel, so that
            // it does not start late once one is free.
            int channel = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
            // The mixer hands out only a channel whose sound has ended; a voice that still
            // names it (a one-shot the list holds a little longer) must let it go.
            if (channel >= 0) {
                for (Playing& p : playing_) {
                    if (p.channel == channel) p.channel = -1;
                }
            }
            playing_.push_back(Playing{voice.source, voice.serial, channel, false, false});
            it = playing_.end() - 1;
        }
        it->seen = true;
        if (it->channel < 0) continue;  // ended or dropped; -1 would address every channel
        Mix_Volume(it->channel, static_cast<int>(std::lround(std::clamp(voice.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
        if (voice.paused != it->paused) {
            voice.paused ? Mix_Pause(it->channel) : Mix_Resume(it->channel);
            it->paused = voice.paused;
        }
    }
    for (auto it = playing_.begin(); it != playing_.end();) {
        if (!it->seen) {
            if (it->channel >= 0) Mix_HaltChannel(it->channel);
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlAudio::Hold(bool held) {
    if (!open_) return;
    if (held) {
        Mix_Pause(-1);
        return;
    }
    for (const Playing& p : playing_) {
        if (p.channel >= 0 && !p.paused) Mix_Resume(p.channel);
    }
}

int SdlAudio::SoundingCount() const { return open_ ? Mix_Playing(-1) : 0; }

bool SdlAudio::IsSounding(engine::InstanceId source, uint32_t serial) const {
    for (const Playing& p : playing_) {
        if (p.source == source && p.serial == serial) return p.channel >= 0 && Mix_Playing(p.channel) != 0;
    }
    return false;
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (std::optional<std::filesystem::path> file = resources_.Find(clip, engine::ResourceKind::AudioClip)) {
        chunk = Mix_LoadWAV(file->string().c_str());
        if (!chunk) log_.Warning("cannot play '" + clip + "': " + Mix_GetError(), "Audio");
    } else {
        log_.Warning("cannot play '" + clip + "': no such clip", "Audio");
    }
    chunks_.emplace(clip, chunk);
    return chunk;
}

}  // namespace sdl
