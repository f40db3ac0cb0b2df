/*
 * Prepares the field-map image so that the real NPC code can run in a test. While a test runs,
 * rows of the shared NPC layout with no known offset are pointed at stretches of guest memory, and
 * the field engine's callee table is set to that layout; TearDown puts the saved rows back.
 * Helpers switch in the real vector routines and build NPC chain nodes.
 */
#include "support/game/fmap/npc/npc_fixture.h"

#include <array>
#include <bit>
#include <cstring>

#include "game/dll_main_calls.h"
#include "game/main/lib/sce.h"
#include "game/fmap/npc/npc_records.h"

const NpcLayout& NpcFixture::N = fmap_npc;

namespace {
// Bytes given to a global or table that needs more than the default stretch.
constexpr FieldRowSize ROW_SIZES[] = {
    {"FMAP_npcModelFileTbl", 0x600},
    {"FMAP_idoCmdLenTbl", 0x400},
    {"FMAP_MapNoBaseTbl", 0x640},  // 785 map numbers
};
}  // namespace

std::span<const FieldRowSize> npc_row_sizes() { return ROW_SIZES; }

void NpcFixture::fill_rows() {
    // The rows the image does not know: each gets a stretch of its own.
    NpcRows& rows = fmap_npc;
    // The layout is a global shared by all tests, so its rows are saved before the first change.
    saved_rows_ = rows;
    // Treats the rows as a plain array of Off. This holds only while NpcRows has no member of
    // another type.
    auto a = std::bit_cast<std::array<Off, sizeof(NpcRows) / sizeof(Off)>>(rows);
    // The area is 0x60000 bytes, enough for 1536 stretches of the default 0x100.
    u32 next = NPC_GLOBALS;
    for (Off& o : a) {
        if (o.known()) continue;
        give_stretch(o, ROW_SIZES, next, NPC_GLOBALS_END, "the NPC code's globals");
        // A fatal check in a called function does not end this one, so the test is needed. Leaving
        // here keeps the layout unchanged, since the array is written back only at the end.
        if (HasFatalFailure()) return;
    }
    rows = std::bit_cast<NpcRows>(a);
}

void NpcFixture::SetUp() {
    FieldFixture::SetUp();
    // The field engine calls the real NPC bodies.
    fmap_field_callees.npc = &fmap_npc;
}

void NpcFixture::real_vu0() {
    fake(dll_main_calls.sceVu0Normalize.addr, [](EeCtx* c) { ::sceVu0Normalize(c); });
    fake(dll_main_calls.sceVu0CopyVector.addr, [](EeCtx* c) { ::sceVu0CopyVector(c); });
    fake(dll_main_calls.sceVu0UnitMatrix.addr, [](EeCtx* c) { ::sceVu0UnitMatrix(c); });
    fake(dll_main_calls.sceVu0ApplyMatrix.addr, [](EeCtx* c) { ::sceVu0ApplyMatrix(c); });
    fake(dll_main_calls.sceVu0MulMatrix.addr, [](EeCtx* c) { ::sceVu0MulMatrix(c); });
}

void NpcFixture::TearDown() {
    static_cast<NpcRows&>(fmap_npc) = saved_rows_;
    FieldFixture::TearDown();
}

std::vector<u32> NpcFixture::put_npc_node(u32 at, std::initializer_list<u16> kinds, u32 next, s16 points) {
    // Reserves a full-size record for every kind, short ones included, because the placement
    // points are looked up after count full records.
    u32 bytes = FMAP_NpcChunk::records + FMAP_NpcRec::SIZE * (u32)kinds.size() + FMAP_PlacePoint::SIZE * (u32)points;
    for (u32 k = 0; k < bytes; k += 4) wr32(c, at + k, 0);
    FMAP_NpcChunk::next.set(c, at, next);
    FMAP_NpcChunk::count.set(c, at, (s16)kinds.size());
    FMAP_NpcChunk::pointCount.set(c, at, points);
    std::vector<u32> recs;
    u32 r = at + FMAP_NpcChunk::records;
    for (u16 k : kinds) {
        recs.push_back(r);
        FMAP_NpcRec::kind.set(c, r, k);
        // For kinds {0, 3, 1} the records start 0, 172 and 180 bytes after the first.
        r += k < 3 ? FMAP_NpcRec::SIZE : FMAP_NpcRec::SHORT_SIZE;
    }
    return recs;
}
