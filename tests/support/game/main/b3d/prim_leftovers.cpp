/*
 * Marks prim records with a known byte and later reports which drawn fields still hold it. The
 * filler writes raw bytes into guest memory, and the reporter reads one record back, taking the
 * kind from its flags to choose the offsets to test. The two share only the marker value, so the
 * fill must come before the builder runs. Names come back in the order of the checks, which
 * matters when a test compares whole lists.
 */
#include "support/game/main/b3d/prim_leftovers.h"

#include "game/guest_memory.h"

namespace {
struct Drawn {
    const char* name;
    u32 off, size, count = 1;  // `count` elements of `size` bytes
};
// One differing byte makes the field count as written, so a builder that really stores 0x4747 in a
// halfword is still reported.
bool left(EeCtx* c, u32 a, u32 size) {
    for (u32 k = 0; k < size; k++)
        if (ld<u8>(c, a + k) != PRIM_LEFTOVER) return false;
    return true;
}
// Elements are tested one by one: with "pz" at 136 and size 4, an untouched third element at 144
// gives "pz[2]".
void check(EeCtx* c, u32 p, const Drawn& f, std::vector<std::string>& out) {
    for (u32 i = 0; i < f.count; i++)
        if (left(c, p + f.off + f.size * i, f.size))
            out.push_back(f.count == 1 ? std::string(f.name) : std::string(f.name) + "[" + std::to_string(i) + "]");
}
}  // namespace

void fill_prim_leftovers(EeCtx* c, u32 first, u32 count, u32 size) {
    for (u32 n = 0; n < count; n++) {
        u32 p = first + size * n;
        for (u32 k = 8; k < size; k++)
            if (k != 10 && k != 11 && k != 20) st<u8>(c, p + k, PRIM_LEFTOVER);
    }
}

std::vector<std::string> prim_leftover_fields(EeCtx* c, u32 p) {
    std::vector<std::string> out;
    // Leftover flags would read as 0x4747, whose top three bits pick kind 2, so the report stops
    // here rather than test another kind's fields.
    if (left(c, p + 8, 2)) return {"flags"};
    u16 flags = ld<u16>(c, p + 8);
    check(c, p, {"camera", 12, 1}, out);
    check(c, p, {"blend", 13, 1}, out);
    check(c, p, {"layer", 15, 1}, out);
    u8 layer = ld<u8>(c, p + 15);
    // The bucket byte is read in layers 0 and 3 only.
    if (layer == 0 || layer == 3) check(c, p, {"priority", 14, 1}, out);
    // A texture of -1 means none, and a leftover one is already reported itself, so neither asks
    // for texture coordinates.
    auto textured = [&](u32 off) { return !left(c, p + off, 2) && ld<s16>(c, p + off) != -1; };
    switch (flags >> 13) {
    case 0:
        check(c, p, {"rgba", 24, 4}, out);
        check(c, p, {"texture", 40, 2}, out);
        if (textured(40)) check(c, p, {"u", 42, 2}, out), check(c, p, {"v", 44, 2}, out);
        for (const Drawn& f : {Drawn{"w", 46, 2}, Drawn{"h", 48, 2}, Drawn{"pivotX", 50, 2}, Drawn{"pivotY", 52, 2},
                               Drawn{"scale", 56, 4}, Drawn{"angle", 60, 4}, Drawn{"x", 64, 4}, Drawn{"y", 68, 4},
                               Drawn{"z", 72, 4}})
            check(c, p, f, out);
        break;
    case 1:
        check(c, p, {"rgba", 24, 4}, out);
        check(c, p, {"texture", 28, 2}, out);
        if (textured(28)) check(c, p, {"u", 30, 2}, out), check(c, p, {"v", 32, 2}, out);
        // Only the words in the record are tested, not anything xs, ys and zs may refer to.
        for (const Drawn& f : {Drawn{"w", 34, 2}, Drawn{"h", 36, 2}, Drawn{"pivotX", 38, 2}, Drawn{"pivotY", 40, 2},
                               Drawn{"count", 42, 2}, Drawn{"scale", 44, 4}, Drawn{"angle", 48, 4},
                               Drawn{"xs", 52, 4}, Drawn{"ys", 56, 4}, Drawn{"zs", 60, 4}})
            check(c, p, f, out);
        break;
    case 2:
        check(c, p, {"rgba", 24, 4, 4}, out);
        check(c, p, {"texture", 152, 2}, out);
        if (textured(152)) check(c, p, {"us", 88, 2, 4}, out), check(c, p, {"vs", 96, 2, 4}, out);
        for (const Drawn& f : {Drawn{"px", 104, 4, 4}, Drawn{"py", 120, 4, 4}, Drawn{"pz", 136, 4, 4}})
            check(c, p, f, out);
        break;
    case 3:
        check(c, p, {"rgba", 24, 4, 4}, out);
        check(c, p, {"texture", 40, 2}, out);
        if (textured(40)) check(c, p, {"us", 42, 2, 4}, out), check(c, p, {"vs", 50, 2, 4}, out);
        for (const Drawn& f : {Drawn{"count", 58, 2}, Drawn{"xs", 60, 4}, Drawn{"ys", 64, 4}, Drawn{"zs", 68, 4}})
            check(c, p, f, out);
        break;
    // Kinds 4 and 5 have no texture check, and two colours instead of four.
    case 4:
        check(c, p, {"rgba", 24, 4, 2}, out);
        for (const Drawn& f : {Drawn{"px", 56, 4, 2}, Drawn{"py", 64, 4, 2}, Drawn{"pz", 72, 4, 2}}) check(c, p, f, out);
        break;
    case 5:
        check(c, p, {"rgba", 24, 4, 2}, out);
        for (const Drawn& f : {Drawn{"xs", 32, 4}, Drawn{"ys", 36, 4}, Drawn{"zs", 40, 4}, Drawn{"count", 44, 2}})
            check(c, p, f, out);
        break;
    default:
        break;  // never drawn
    }
    return out;
}
