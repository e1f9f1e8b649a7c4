#include "app/app.h"

#include <cstdio>
#include <cstring>

#include "platform/engine/engine.h"

namespace app {

int Run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("usage: police-station [--help]");
            return 0;
        }
    engine::Engine engine;
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
    std::printf("ran %d frames\n", engine.Time().frameCount);
    return 0;
}

}  // namespace app
