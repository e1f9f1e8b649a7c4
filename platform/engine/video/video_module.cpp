/*
 * Loads the shared library that does the decoding and hands out decoders made by it. Shared walks
 * the candidate places once, Open loads one and compares its interface number before a decoder is
 * made, and the outcome, good or bad, stays in one process-wide state that later calls read back.
 * UseFile throws that outcome away, so the next Shared call tries again. Nothing here takes a
 * lock, so calls to Shared and UseFile must not overlap.
 */
#include "platform/engine/video/video_module.h"

#include <dlfcn.h>

#include <utility>
#include <vector>

#include "platform/engine/device/folders.h"

#ifndef MPS_VIDEO_MODULE_RELATIVE_DIR
#error "the build names where the video module lies relative to the program (MPS_VIDEO_MODULE_RELATIVE_DIR)"
#endif

namespace engine {

namespace {

struct SharedState {
    std::filesystem::path file;
    bool tried = false;
    std::unique_ptr<VideoModule> module;
    std::string why;
};

SharedState& State() {
    static SharedState state;
    return state;
}

// dlerror clears its message as it hands it out and gives null when none is pending, so it is read
// once, straight after the dlopen that failed.
std::string LoaderError() {
    const char* text = dlerror();
    return text ? text : "unknown error";
}

}  // namespace

std::vector<std::filesystem::path> VideoModule::Candidates() {
    std::vector<std::filesystem::path> places;
    const std::filesystem::path program = ExecutablePath();
    if (program.has_parent_path()) {
        places.push_back((program.parent_path() / MPS_VIDEO_MODULE_RELATIVE_DIR / VIDEO_MODULE_FILE).lexically_normal());
    }
    places.emplace_back(VIDEO_MODULE_FILE);
    return places;
}

std::unique_ptr<VideoModule> VideoModule::Open(const std::filesystem::path& file, std::string& why) {
    // RTLD_LOCAL: FFmpeg's symbols stay the module's own.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        why = LoaderError();
        return nullptr;
    }
    auto abi = reinterpret_cast<VideoDecoderAbiFunction>(dlsym(handle, VIDEO_DECODER_ABI_SYMBOL));
    auto create = reinterpret_cast<CreateVideoDecoderFunction>(dlsym(handle, CREATE_VIDEO_DECODER_SYMBOL));
    if (!abi || !create) {
        why = file.string() + " is not the video module";
        dlclose(handle);
        return nullptr;
    }
    if (abi() != VIDEO_DECODER_ABI) {
        why = file.string() + " is from another build (interface " + std::to_string(abi()) + ", this program's " +
              std::to_string(VIDEO_DECODER_ABI) + ")";
        dlclose(handle);
        return nullptr;
    }
    return std::unique_ptr<VideoModule>(new VideoModule(create));
}

const VideoModule* VideoModule::Shared(std::string& why) {
    SharedState& state = State();
    if (!state.tried) {
        // Set before the attempt, so a failure is remembered too: a missing module costs one
        // search, not one for each video.
        state.tried = true;
        const std::vector<std::filesystem::path> places =
            state.file.empty() ? Candidates() : std::vector<std::filesystem::path>{state.file};
        for (const std::filesystem::path& place : places) {
            std::string failed;
            state.module = Open(place, failed);
            if (state.module) break;
            // The first place's reason says most: the later ones are searches by name.
            if (state.why.empty()) state.why = failed;
        }
        if (state.module) state.why.clear();
    }
    why = state.why;
    return state.module.get();
}

void VideoModule::UseFile(std::filesystem::path file) {
    // A module already open stays loaded, as every opened one does (its decoders may still
    // be alive); it is only no longer handed out.
    SharedState& state = State();
    // Clearing `tried` with the rest is what makes the next Shared call load again. The old
    // VideoModule object is destroyed here, so a pointer Shared gave out earlier must not be used
    // afterwards.
    state = {};
    state.file = std::move(file);
}

std::unique_ptr<VideoDecoder> VideoModule::CreateDecoder() const { return std::unique_ptr<VideoDecoder>(create_()); }

}  // namespace engine
