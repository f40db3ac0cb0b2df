// The generic colour, texture-coordinate and normal instancers: each copies
// one attribute of every particle (or a tank constant) into the four
// vertices of its quad, as whole 32-bit words.
#include "game/main/rw/ptank/ptank_generic.h"

namespace {

using D = RpPTankData;
// The instancers receive the address of the format block, 80 bytes into the tank's data.
constexpr u32 BLK = 80;

struct Out {
    u32 ptr, stride;
    // Byte address of a vertex: for particle 2, vertex 3 and a stride of 12 it is ptr + 11 * 12 =
    // ptr + 132.
    u32 vertex(u32 k, u32 j) const { return ptr + (4 * k + j) * stride; }
};
Out out_of(EeCtx* c, u32 pair) {
    return {RpPTankGENOutput::pointer.get(c, pair), (u32)RpPTankGENOutput::stride.get(c, pair)};
}
struct Src {
    u32 data, stride;
    u32 of(u32 k) const { return data + k * stride; }
};
// A lock record starts with the data address and then the stride in bytes; record_off is its
// offset from the start of the tank's data.
Src src_of(EeCtx* c, u32 block, u32 record_off) {
    return {ld<u32>(c, block - BLK + record_off), ld<u32>(c, block - BLK + record_off + 4)};
}

// The common frame: arguments, the n <= 0 exit and the particle loop; `one`
// writes particle k's four vertices.
template <class Fn>
void each_particle(EeCtx* c, Fn one) {
    u32 pair = arg(c, 0), block = arg(c, 2);
    s32 n = arg<s32>(c, 1);
    Out o = out_of(c, pair);
    // The signed test has to come before the cast to u32 below, which would turn a negative count
    // into a huge one.
    if (n <= 0) return;
    for (u32 k = 0; k < (u32)n; k++) {
        one(o, block, k);
        preempt(c);
    }
}

// Texture coordinates of a rectangle {uA, vA, uB, vB}: (uA, vB), (uB, vB),
// (uB, vA), (uA, vA).
void uv_rect(EeCtx* c, const Out& o, u32 k, const u32 r[4]) {
    // Indices into r for each corner. The rectangle {0, 0, 1, 1} gives (0, 1), (1, 1), (1, 0), (0,
    // 0).
    static constexpr u32 U[4] = {0, 2, 2, 0}, V[4] = {3, 3, 1, 1};
    for (u32 j = 0; j < 4; j++) {
        st<u32>(c, o.vertex(k, j), r[U[j]]);
        st<u32>(c, o.vertex(k, j) + 4, r[V[j]]);
    }
}

}  // namespace

GAME_FUNC(rpPTankGENInsColorPP, 0x17D348, 336) {
    enter(c, 0x17D348);
    Src s = src_of(c, arg(c, 2), D::colorLock);
    each_particle(c, [&](const Out& o, u32, u32 k) {
        // Read once per particle and then repeated, so all four corners share one colour.
        u32 col = ld<u32>(c, s.of(k));
        for (u32 j = 0; j < 4; j++) st<u32>(c, o.vertex(k, j), col);
    });
}

GAME_FUNC(rpPTankGENInsColorPV, 0x17D498, 408) {
    enter(c, 0x17D498);
    Src s = src_of(c, arg(c, 2), D::vertexColorLock);
    each_particle(c, [&](const Out& o, u32, u32 k) {
        // Here each particle owns four consecutive colour words, 16 bytes in all, one for each
        // corner in order.
        for (u32 j = 0; j < 4; j++) st<u32>(c, o.vertex(k, j), ld<u32>(c, s.of(k) + 4 * j));
    });
}

GAME_FUNC(rpPTankGENInsColorPVC, 0x17D630, 416) {
    enter(c, 0x17D630);
    u32 d = arg(c, 2) - BLK, col[4];
    // The constants are fetched once, before the loop, and every quad gets the same four corner
    // colours.
    for (u32 j = 0; j < 4; j++) col[j] = D::constVertexColors.get(c, d, j);
    each_particle(c, [&](const Out& o, u32, u32 k) {
        for (u32 j = 0; j < 4; j++) st<u32>(c, o.vertex(k, j), col[j]);
    });
}

GAME_FUNC(rpPTankGENInsColorPPC, 0x17D7D0, 280) {
    enter(c, 0x17D7D0);
    u32 col = D::constColor.get(c, arg(c, 2) - BLK);
    each_particle(c, [&](const Out& o, u32, u32 k) {
        for (u32 j = 0; j < 4; j++) st<u32>(c, o.vertex(k, j), col);
    });
}

GAME_FUNC(rpPTankGENInsUV2, 0x17D8E8, 312) {
    enter(c, 0x17D8E8);
    Src s = src_of(c, arg(c, 2), D::uvLock);
    each_particle(c, [&](const Out& o, u32, u32 k) {
        // The particle holds just two UV pairs, 16 bytes; uv_rect spreads them over the four
        // corners.
        u32 r[4];
        for (u32 i = 0; i < 4; i++) r[i] = ld<u32>(c, s.of(k) + 4 * i);
        uv_rect(c, o, k, r);
    });
}

GAME_FUNC(rpPTankGENInsUV4, 0x17DA20, 312) {
    enter(c, 0x17DA20);
    Src s = src_of(c, arg(c, 2), D::vertexUVLock);
    each_particle(c, [&](const Out& o, u32, u32 k) {
        for (u32 j = 0; j < 4; j++) {
            // Four full pairs, 8 bytes apart, go to the corners in stored order, without the
            // reordering that uv_rect does.
            st<u32>(c, o.vertex(k, j), ld<u32>(c, s.of(k) + 8 * j));
            st<u32>(c, o.vertex(k, j) + 4, ld<u32>(c, s.of(k) + 8 * j + 4));
        }
    });
}

GAME_FUNC(rpPTankGENInsUV2C, 0x17DB58, 296) {
    enter(c, 0x17DB58);
    u32 d = arg(c, 2) - BLK, r[4];
    // The first four words of constUVs are one rectangle; the four-corner variant below reads
    // eight words from the same field.
    for (u32 i = 0; i < 4; i++) r[i] = ld<u32>(c, D::constUVs.at(d, i));
    each_particle(c, [&](const Out& o, u32, u32 k) { uv_rect(c, o, k, r); });
}

GAME_FUNC(rpPTankGENInsUV4C, 0x17DC80, 304) {
    enter(c, 0x17DC80);
    u32 d = arg(c, 2) - BLK, uv[8];
    for (u32 i = 0; i < 8; i++) uv[i] = ld<u32>(c, D::constUVs.at(d, i));
    each_particle(c, [&](const Out& o, u32, u32 k) {
        for (u32 j = 0; j < 4; j++) {
            // uv holds u and v alternately, so corner 3 takes words 6 and 7.
            st<u32>(c, o.vertex(k, j), uv[2 * j]);
            st<u32>(c, o.vertex(k, j) + 4, uv[2 * j + 1]);
        }
    });
}

GAME_FUNC(rpPTankGENInsNormals, 0x17DDB0, 408) {
    enter(c, 0x17DDB0);
    Src s = src_of(c, arg(c, 2), D::normalLock);
    each_particle(c, [&](const Out& o, u32, u32 k) {
        // One three-word normal per particle is repeated on all corners, which makes the quad
        // shade flat. The words are moved as raw bits, without any conversion.
        u32 nx = ld<u32>(c, s.of(k)), ny = ld<u32>(c, s.of(k) + 4), nz = ld<u32>(c, s.of(k) + 8);
        for (u32 j = 0; j < 4; j++) {
            st<u32>(c, o.vertex(k, j), nx);
            st<u32>(c, o.vertex(k, j) + 4, ny);
            st<u32>(c, o.vertex(k, j) + 8, nz);
        }
    });
}
