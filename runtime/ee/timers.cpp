// EE timers T0..T3. The game only reads them as clocks, so each is computed
// from host time since its last rebase; none raises an interrupt.
#include "runtime/ee/timers.h"

#include "runtime/ee/platform.h"

u64 (*rt_clock_ns)() = platform_now_ns;

namespace {

struct EeTimer {
    u32 count;    // count at the last rebase, 16 bits
    u32 mode;     // 10 bits; bit 7 enables counting, bits 0-1 pick the rate
    u32 comp;     // 16 bits
    u32 hold;     // 16 bits
    u64 base_ns;  // host time of the last rebase
};

EeTimer timers[4];

// Counts per second by mode & 3: bus clock, /16, /256, horizontal sync.
constexpr u64 timer_rates[4] = {147456000, 9216000, 576000, 15625};
constexpr u64 NS_PER_S = 1000000000;

u32 timer_count(const EeTimer& t, u64 now) {
    if (!(t.mode & 0x80)) return t.count;
    u64 elapsed = now > t.base_ns ? now - t.base_ns : 0;
    u64 rate = timer_rates[t.mode & 3];
    // Whole seconds and the rest apart, so the product never overflows
    // however long the timer has run; only the low 16 bits are kept, which
    // a wrap of the seconds term would not change anyway.
    u64 ticks = (elapsed / NS_PER_S) * rate + (elapsed % NS_PER_S) * rate / NS_PER_S;
    return (u32)(t.count + ticks) & 0xFFFF;
}

// The timer and register offset of a timer address, or false when the
// address is outside T0..T3 or not one of their four registers.
bool timer_decode(u32 addr, EeTimer** t, u32* reg) {
    if (addr < 0x10000000 || addr >= 0x10002000) return false;
    *reg = addr & 0x7F0;
    if (*reg > 0x30) return false;
    *t = &timers[(addr >> 11) & 3];
    return true;
}

}  // namespace

int timer_read(u32 addr, u32* out) {
    EeTimer* t;
    u32 reg;
    if (!timer_decode(addr, &t, &reg)) return 0;
    switch (reg) {
    case 0x00: *out = timer_count(*t, rt_clock_ns()); break;
    case 0x10: *out = t->mode; break;
    case 0x20: *out = t->comp; break;
    default: *out = t->hold; break;
    }
    return 1;
}

int timer_write(u32 addr, u32 value) {
    EeTimer* t;
    u32 reg;
    if (!timer_decode(addr, &t, &reg)) return 0;
    switch (reg) {
    case 0x00:
        t->count = value & 0xFFFF;
        t->base_ns = rt_clock_ns();
        break;
    case 0x10: {
        // The running count becomes the new base, so a mode change never
        // makes the count jump.
        u64 now = rt_clock_ns();
        t->count = timer_count(*t, now);
        t->base_ns = now;
        t->mode = value & 0x3FF;
        break;
    }
    case 0x20: t->comp = value & 0xFFFF; break;
    default: t->hold = value & 0xFFFF; break;
    }
    return 1;
}
