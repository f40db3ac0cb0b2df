// The disc library's clock read: the drive's clock, which reads the host's
// local time, or a fixed date in a scripted run.
#include "game/main/lib/sce.h"
#include "runtime/iop/cdvd.h"

void sceCdReadClock(EeCtx* c) {
    u32 rec = arg(c, 0);
    u8 bytes[8];
    cdvd_clock(bytes);
    for (u32 i = 0; i < 8; i++) st<u8>(c, rec + i, bytes[i]);
    ret(c, 1);
}
