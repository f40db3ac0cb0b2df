// Tank attribute locks: where an attribute's data lies and how far apart
// consecutive particles are, and the record of what was written.
#include "game/main/rw/ptank/ptank.h"

using D = RpPTankData;
using L = RpPTankAttributeLock;

GAME_FUNC(RpPTankAtomicLock, 0x15E3E8, 464) {
    enter(c, 0x15E3E8);
    u32 d = ptank_data(c, arg(c, 0)), rec = arg(c, 1), attr = arg(c, 2), mode = arg(c, 3);
    if (!(attr & D::dataFlags.get(c, d))) {
        L::data.set(c, rec, 0);
        L::stride.set(c, rec, 0);
        return ret(c, 0);
    }
    for (const PTankAttr& a : PTANK_ATTRS)
        if (a.flag == attr) {
            L::data.set(c, rec, ld<u32>(c, d + a.lock));
            L::stride.set(c, rec, ld<u32>(c, d + a.lock + 4));
        }
    if (s32 s = D::structureStride.get(c, d)) L::stride.set(c, rec, (u32)s);
    if (L::data.get(c, rec) != 0 && (mode & ptankLockWrite)) D::lockFlags.set(c, d, D::lockFlags.get(c, d) | mode | attr);
    ret(c, 1);
}

GAME_FUNC(RpPTankAtomicUnlock, 0x15E880, 40) {
    enter(c, 0x15E880);
    u32 a = arg(c, 0), d = ptank_data(c, a);
    u32 inst = D::instanceFlags.get(c, d), locked = D::lockFlags.get(c, d);
    D::lockFlags.set(c, d, 0);
    D::instanceFlags.set(c, d, inst | locked);
    ret(c, a);
}
