// Terrain attributes and map positions: the terrain and the floor triangle
// under a position, the terrain kind under the player, and where the area's
// entrances and save point stand. Everything here only reads the map data.
#include "game/fmap/field/collision.h"

using namespace field_atari;
using P = FMAP_AtariPoly;
using N = FMAP_NpcRec;
using E = FMAP_IriguchiRec;

// (position) -> the terrain attribute of the highest floor at most 2.0
// above it; 0xFFFF when there is none, 0 when the area has no data.
void FMAP_GetTikeiZokusei_body(EeCtx* c, const FieldLayout& L) {
    u32 pos = arg(c, 0);
    u32 self = L.at(c, L.FMAP_GetTikeiZokusei);
    u32 work = fmap_task_work(c, L);
    u32 area = area_chunk(c, L, self, work);
    if (!area) return ret(c, 0);
    float x = ld<float>(c, pos), y = ld<float>(c, pos + 4), z = ld<float>(c, pos + 8);
    u16 attr = 0xFFFF;
    float best = NO_FLOOR;
    walk_under(c, L, self, work, area, x, y, z, grid(x), grid(z), [&](const auto& u) {
        if (u.kind == P::FLOOR && u.step <= 2.0f && u.h > best) best = u.h, attr = u.t.get(P::attr);
        return true;
    });
    ret(c, (u32)attr);
}

// (position, height out or 0) -> the highest layer-0 floor triangle at most
// 2.0 above the position, or 0; its height (-999999.0 for none) goes out.
void FMAP_GetTikeiPoly_body(EeCtx* c, const FieldLayout& L) {
    u32 pos = arg(c, 0), hout = arg(c, 1);
    u32 self = L.at(c, L.FMAP_GetTikeiPoly);
    u32 work = fmap_task_work(c, L);
    u32 area = area_chunk(c, L, self, work);
    if (!area) return ret(c, 0);
    float x = ld<float>(c, pos), y = ld<float>(c, pos + 4), z = ld<float>(c, pos + 8);
    u32 found = 0;
    float best = NO_FLOOR;
    walk_under(c, L, self, work, area, x, y, z, grid(x), grid(z), [&](const auto& u) {
        if (u.layer == 0 && u.kind == P::FLOOR && u.step <= 2.0f && u.h > best) best = u.h, found = u.t.addr();
        return true;
    });
    if (hout) st<float>(c, hout, best);
    ret(c, found);
}

// (attribute) -> its terrain kind: the module's table for 0 to 11.
void FMAP_getTikeiKind_body(EeCtx* c, const FieldLayout& L) {
    u8 a = arg<u8>(c, 0);
    if (a >= 12) return ret(c, (u32)(u8)(a - 4));
    ret(c, (u32)ld<u8>(c, L.pair(c, L.FMAP_tikeiKindTbl_hi, L.FMAP_tikeiKindTbl_lo) + a));
}

// () -> the terrain kind under the player; with no floor, that of attribute 1.
void FMAP_GetPlayerTikei_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_GetPlayerTikei);
    u32 pos = L.pair(c, L.FMAP_playerPos_hi, L.FMAP_playerPos_lo);
    s16 t = (s16)call<u32>(c, self, L.at(c, L.FMAP_GetTikeiZokusei), pos);
    if (t < 0) t = 1;
    ret(c, call<u32>(c, self, L.at(c, L.FMAP_getTikeiKind), (u32)(t & 0xFF)) & 0xFF);
}

// (entrance number, x out, y out, z out; each may be 0) -> 1 with the
// position of the first entrance with that number that is not passed over.
void FMAP_GetPlayerIriguchiPosition_body(EeCtx* c, const FieldLayout& L) {
    s16 no = arg<s16>(c, 0);
    u32 xo = arg(c, 1), yo = arg(c, 2), zo = arg(c, 3);
    u32 self = L.at(c, L.FMAP_GetPlayerIriguchiPosition);
    u32 work = fmap_task_work(c, L);
    u32 area = area_chunk(c, L, self, work);
    if (!area) return ret(c, 0);
    s32 n = FMAP_AreaDir::iriguchiCount.get(c, area);
    if (n <= 0) return ret(c, 0);
    // The entrances follow the halfword grid, on a word boundary; only those
    // that lie inside the area chunk are read.
    s64 cells = (s64)FMAP_AreaDir::cellsX.get(c, area) * FMAP_AreaDir::cellsZ.get(c, area);
    if (cells < 0) return ret(c, 0);
    u64 first = ((u64)area + FMAP_AreaDir::GRID + 3 + 2 * (u64)cells) & ~3ull;
    u64 end = chunk_end(c, map_heap(c, L, work), area);
    for (s32 i = 0; i < n; i++) {
        u64 rec = first + (u64)i * E::SIZE;
        if (rec + E::SIZE > end) break;
        u32 r = (u32)rec;
        if (E::no.get(c, r) != no || (E::flags.get(c, r) & 0x0002)) continue;
        if (xo) st<float>(c, xo, E::x.get(c, r));
        if (yo) st<float>(c, yo, E::y.get(c, r));
        if (zo) st<float>(c, zo, E::z.get(c, r));
        return ret(c, 1);
    }
    ret(c, 0);
}

// (not read, x out, y out, z out) -> 1 with the position of the area's
// save point: the first record numbered 2700 to 2777 of a switched-on NPC
// chunk.
void FMAP_GetSavePointPosition_body(EeCtx* c, const FieldLayout& L) {
    u32 xo = arg(c, 1), yo = arg(c, 2), zo = arg(c, 3);
    u32 self = L.at(c, L.FMAP_GetSavePointPosition);
    u32 work = fmap_task_work(c, L);
    u32 area = area_chunk(c, L, self, work);
    if (!area) return ret(c, 0);
    bool found = walk_npcs(c, L, self, work, area, [&](const auto& rec, u16 kind) {
        u16 id = rec.get(N::id);
        if (kind > 2 || id < 2700 || id > 2777) return false;
        st<float>(c, xo, rec.get(N::x));
        st<float>(c, yo, rec.get(N::y));
        st<float>(c, zo, rec.get(N::z));
        return true;
    });
    ret(c, found ? 1 : 0);
}

template <const FieldLayout& L>
constexpr LayoutFunc field_terrain_funcs[] = {
    {&L.FMAP_GetTikeiZokusei, 628, layout_entry<L, FMAP_GetTikeiZokusei_body>},
    {&L.FMAP_GetTikeiPoly, 652, layout_entry<L, FMAP_GetTikeiPoly_body>},
    {&L.FMAP_getTikeiKind, 44, layout_entry<L, FMAP_getTikeiKind_body>},
    {&L.FMAP_GetPlayerTikei, 64, layout_entry<L, FMAP_GetPlayerTikei_body>},
    {&L.FMAP_GetPlayerIriguchiPosition, 256, layout_entry<L, FMAP_GetPlayerIriguchiPosition_body>},
    {&L.FMAP_GetSavePointPosition, 304, layout_entry<L, FMAP_GetSavePointPosition_body>},
};
MAP_IMAGES_REGISTER(field_terrain, "the terrain look-ups", field_terrain_funcs, field);
