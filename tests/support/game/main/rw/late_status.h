// A Status register whose EIE bit clears late, for the driver's interrupt
// guard: while installed, the first `late` reads see EIE set again, as after
// an interrupt taken between a DI and the read, and set it in the real
// register too, so only a fresh DI clears it. Each read notes whether EIE was
// clear when it came (a DI preceded it) and what `watch` returned then.
#pragma once
#include <functional>
#include <vector>

#include "game/main/rw/ps2/rwsky.h"
#include "runtime/ee/cpu.h"

struct LateStatus {
    struct Read {
        bool after_di;
        u32 watched;
        bool operator==(const Read&) const = default;
    };
    static inline int late = 0;
    static inline std::vector<Read> reads;
    static inline std::function<u32()> watch;

    explicit LateStatus(int n, std::function<u32()> w = {}) {
        late = n;
        reads.clear();
        watch = std::move(w);
        sky_status_read.store(&read);
    }
    ~LateStatus() {
        sky_status_read.store(nullptr);
        watch = {};
    }
    LateStatus(const LateStatus&) = delete;
    LateStatus& operator=(const LateStatus&) = delete;

    static u32 read(EeCtx*) {
        reads.push_back({(rt_cop0_status & 0x10000u) == 0, watch ? watch() : 0u});
        if (late > 0) {
            late--;
            rt_cop0_status |= 0x10000u;
        }
        return rt_cop0_status;
    }
};
