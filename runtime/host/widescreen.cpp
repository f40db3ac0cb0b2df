// The widescreen setting: on, the GPU renderer lays the picture out at 16:9
// and the game's camera patch (game/main/rw/engine/rw_camera_wide.h) widens
// the cameras' view windows to match.
#include "runtime/host/widescreen.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "runtime/ee/cpu.h"
#include "runtime/host/settings.h"

namespace {

std::atomic<int> widescreen{-1};

int read_setting() {
    if (const char* env = std::getenv("QORVEL_WIDESCREEN")) return std::atoi(env) != 0;
    int v = 1;  // a missing file or empty first line: on
    settings_read_int("widescreen", &v);
    return v != 0;
}

int setting() {
    int w = widescreen.load();
    if (w < 0) {
        int expected = -1;
        widescreen.compare_exchange_strong(expected, read_setting());
        w = widescreen.load();
    }
    return w;
}

}  // namespace

int widescreen_on() { return setting() && gpu_on ? 1 : 0; }

void widescreen_toggle() {
    int now = !setting();
    widescreen.store(now);
    settings_write_int("widescreen", now);
    rt_log("display", "widescreen %s", now ? "on" : "off");
}

void widescreen_reload() { widescreen.store(-1); }
