// Hands arbitrary bytes to the video player as a downloaded video, prepares it and plays a
// second of it through odd steps. What is accepted must make sense: a size of 1 to 2048
// pixels a side, a positive frame rate, a picture of exactly that size, and a frame index
// that never goes below 0 while it plays.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"
#include "platform/engine/video/video_player.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine engine;
    engine::Node* node = engine.CreateNode("screen");
    auto* player = node->AddComponent<engine::VideoPlayer>();
    player->targetTexture = "Video/Fuzz";
    player->SetSourceBytes(std::vector<uint8_t>(data, data + size));
    if (player->Prepare()) {
        const engine::VideoInfo& info = player->Info();
        Check(info.width >= 1 && info.width <= engine::VideoPlayer::MAX_SIZE);
        Check(info.height >= 1 && info.height <= engine::VideoPlayer::MAX_SIZE);
        Check(info.frameRate > 0.0);
        const engine::LivePicture* picture = player->Picture();
        Check(picture && picture->width == info.width && picture->height == info.height);
        Check(picture->rgba.size() == static_cast<size_t>(info.width) * info.height * 4);
        player->Play();
        for (float step : {0.0f, 0.04f, 0.5f, 0.016f, 3.0f, 0.1f}) {
            engine.Step(step);
            Check(player->Frame() >= 0);
        }
    }
    engine.Destroy(node);
    engine.Step(0.0f);
    return 0;
}
