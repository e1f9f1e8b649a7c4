#include "platform/sdl/picture_decoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace sdl {

SDL_Surface* PictureDecoder::Decode(const std::string& file, std::string& error) {
    SDL_Surface* surface = IMG_Load(file.c_str());
    // SDL keeps its error text per thread, so a worker's reason is its own.
    if (!surface) error = IMG_GetError();
    return surface;
}

void PictureDecoder::DecodeAll(std::vector<PictureJob>& jobs) {
    if (jobs.empty()) return;
    // SDL2_image sets up a format's library on its first use of it; that happens here, on
    // this thread, before any worker could race to it.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP | IMG_INIT_TIF);
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = std::min({MAX_WORKERS, processors, static_cast<unsigned>(jobs.size())});
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            jobs[i].surface = Decode(jobs[i].file, jobs[i].error);
        }
    };
    std::vector<std::jthread> threads;
    threads.reserve(workers - 1);
    try {
        for (unsigned i = 1; i < workers; ++i) {
            threads.emplace_back([&] {
                work();
                // SDL keeps a thread's error text in storage it frees by itself only for
                // the threads it started.
                SDL_TLSCleanup();
            });
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one share the jobs.
    }
    work();
}

}  // namespace sdl
