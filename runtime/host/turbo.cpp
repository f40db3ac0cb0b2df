// Turbo speed. Turbo shortens the emulated vertical blank only where it does
// not spoil timed sound or pictures: on a map or in a battle, never during a
// movie or a letterboxed scene, and only while exactly one ADX voice (the
// music) plays.
#include "runtime/host/turbo.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gpu.h"
#include "runtime/host/game_state.h"
#include "runtime/host/settings.h"
#include "runtime/iop/cri_adxi.h"
#include "runtime/iop/movie.h"

namespace {

std::once_flag load_once;
std::atomic<int> on{0};
std::atomic<int> factor{2};

int clamp_factor(int n) { return n < 2 ? 2 : n > 4 ? 4 : n; }

void load() {
    std::call_once(load_once, [] {
        int o, n;
        turbo_read_settings(&o, &n);
        factor.store(n);
        on.store(o);
    });
}

}  // namespace

void turbo_read_settings(int* on_out, int* factor_out) {
    int n = 2;
    if (const char* env = std::getenv("QORVEL_TURBO")) n = std::atoi(env);
    else settings_read_int("turbo_speed", &n);
    *factor_out = clamp_factor(n);
    int o = 0;
    settings_read_int("turbo", &o);
    if (const char* env = std::getenv("QORVEL_TURBO_ON")) o = std::atoi(env);
    *on_out = o != 0;
}

int turbo_rule(int on_, int factor_, int movie, int battle, int map, int voices, int letterbox) {
    if (!on_ || movie) return 1;
    if (!battle && !map) return 1;
    if (voices != 1 || letterbox) return 1;
    return factor_;
}

int turbo_speed() {
    load();
    if (!on.load(std::memory_order_relaxed)) return 1;
    return turbo_rule(1, factor.load(std::memory_order_relaxed), movie_active(), game_in_battle(),
                      game_on_map(), cri_voices_playing(), gpu_letterboxed());
}

int turbo_enabled() {
    load();
    return on.load();
}

int turbo_factor() {
    load();
    return factor.load();
}

void turbo_toggle() {
    load();
    int now = !on.load();
    on.store(now);
    settings_write_int("turbo", now);
    rt_log("turbo", "turbo %s (x%d on maps and in battles)", now ? "on" : "off", factor.load());
}

void turbo_set_factor(int n) {
    load();
    factor.store(clamp_factor(n));
    settings_write_int("turbo_speed", factor.load());
}
