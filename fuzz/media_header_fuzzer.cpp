// Writes arbitrary bytes as a .wav, an .ogg and a .png file under a scratch root and
// reads their headers. What is accepted must make sense: a finite, non-negative length,
// a positive rate and channel count, a positive picture size.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>


#include "fuzz/fuzz_support.h"
#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"

namespace {
namespace fs = std::filesystem;

using fuzz::Check;

const fs::path& Root() {
    static const fs::path root = fuzz::FreshScratchFolder("media");
    return root;
}

void Write(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void CheckClip(const engine::AudioClipInfo* clip) {
    if (clip) {
        Check(std::isfinite(clip->length) && clip->length >= 0.0);
        Check(clip->sampleRate > 0 && clip->channels > 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& root = Root();
    Write(root / "clip.wav", data, size);
    Write(root / "stream.ogg", data, size);
    Write(root / "picture.png", data, size);

    // A fresh object each time: the cache would otherwise answer from the first input.
    engine::Log log;
    engine::Resources resources(log);
    resources.AddRoot(root);
    CheckClip(resources.LoadAudioClip("clip"));
    CheckClip(resources.LoadAudioClip("stream"));
    if (const engine::TextureInfo* texture = resources.LoadTexture("picture")) {
        Check(texture->width > 0 && texture->height > 0);
    }
    return 0;
}
