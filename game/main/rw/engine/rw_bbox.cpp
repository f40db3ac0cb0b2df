// Axis-aligned bounding boxes: the maximum corner first, then the minimum.
// Corners are copied word for word; comparisons are strict.
#include "game/guest_memory.h"
#include "game/main/rw/engine/rwengine.h"

namespace {

using B = RwBBox;

float p_at(EeCtx* c, u32 p, u32 i) { return ld<float>(c, p + 4 * i); }

// Grows the box by one point in the order the calculation uses.
void grow(EeCtx* c, u32 box, u32 p) {
    for (u32 i = 0; i < 3; i++)
        if (p_at(c, p, i) < B::inf.get(c, box, i)) st<u32>(c, B::inf.at(box, i), ld<u32>(c, p + 4 * i));
    for (u32 i = 0; i < 3; i++)
        if (p_at(c, p, i) > B::sup.get(c, box, i)) st<u32>(c, B::sup.at(box, i), ld<u32>(c, p + 4 * i));
}

}  // namespace

// A count of 0 or less leaves the box as it was: there is no first point.
GAME_FUNC(RwBBoxCalculate, 0x1B5AF8, SIZE_UNKNOWN) {
    enter(c, 0x1B5AF8);
    u32 box = arg(c, 0), pts = arg(c, 1);
    s32 n = arg<s32>(c, 2);
    if (n <= 0) return ret(c, box);
    copy3(c, box + B::inf.off, pts);
    copy3(c, box + B::sup.off, pts);
    for (s32 i = 1; i < n; i++) {
        grow(c, box, pts + 12 * (u32)i);
        preempt(c);
    }
    ret(c, box);
}

GAME_FUNC(RwBBoxInitialize, 0x1B5BE8, SIZE_UNKNOWN) {
    enter(c, 0x1B5BE8);
    u32 box = arg(c, 0), p = arg(c, 1);
    copy3(c, box + B::inf.off, p);
    copy3(c, box + B::sup.off, p);
    ret(c, box);
}

GAME_FUNC(RwBBoxAddPoint, 0x1B5C20, SIZE_UNKNOWN) {
    enter(c, 0x1B5C20);
    u32 box = arg(c, 0), p = arg(c, 1);
    grow(c, box, p);
    ret(c, box);
}

// Both faces belong to the box.
GAME_FUNC(RwBBoxContainsPoint, 0x1B5CC0, SIZE_UNKNOWN) {
    enter(c, 0x1B5CC0);
    u32 box = arg(c, 0), p = arg(c, 1);
    for (u32 i = 0; i < 3; i++)
        if (p_at(c, p, i) < B::inf.get(c, box, i)) return ret(c, 0);
    for (u32 i = 0; i < 3; i++)
        if (p_at(c, p, i) > B::sup.get(c, box, i)) return ret(c, 0);
    ret(c, 1);
}
