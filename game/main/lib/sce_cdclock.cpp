// The disc library's clock read, from the host's local clock.
#include <ctime>

#include "game/main/lib/sce.h"

namespace {
u8 bcd(int v) { return (u8)(((v / 10) % 10) << 4 | (v % 10)); }
}  // namespace

void sceCdReadClock(EeCtx* c) {
    u32 rec = arg(c, 0);
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // A leap second reads as second 59.
    const u8 bytes[8] = {0, bcd(t.tm_sec > 59 ? 59 : t.tm_sec), bcd(t.tm_min), bcd(t.tm_hour), 0,
                         bcd(t.tm_mday), bcd(t.tm_mon + 1), bcd(t.tm_year % 100)};
    for (u32 i = 0; i < 8; i++) st<u8>(c, rec + i, bytes[i]);
    ret(c, 1);
}
