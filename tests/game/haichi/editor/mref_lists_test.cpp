// The editor's map-data references and lists over the editor image's fixture:
// the field code's maddr2ptr, isnullref, nextmref, insertmref and removemref
// (the editor's list insertion and unlinking), run over the fixture's rows of
// the editor image.
#include "support/game/haichi/haichi_fixture.h"

#include "game/fmap/npc/effect_refs.h"

namespace {

constexpr u32 CHUNKS = 0x1C00000, CHUNK_STEP = 0x100;
constexpr u32 NO_MAP = 0xFFFFFFFFu;

NpcLayout refs_layout{};

class MrefLists : public HaichiFixture {
protected:
    bool map_loaded = true;
    void SetUp() override {
        HaichiFixture::SetUp();
        refs_layout = NpcLayout{{"haichi", &image->base}, L, L, L, L, L};
        for (const FuncTabEntry& e : dll_layout_entries(effect_ref_funcs<refs_layout>))
            fake(overlay_fixture::BASE + e.addr, e.fn, e.name);
        // Chunk N lies at CHUNKS + N * CHUNK_STEP; numbers from 0x100 on name none.
        answer(L.FMAP_maddress, [this](EeCtx* c) {
            s16 n = arg<s16>(c, 0);
            ret(c, map_loaded && n >= 0 && n < 0x100 ? CHUNKS + CHUNK_STEP * (u32)n : NO_MAP);
        });
    }
    static u32 chunk(u32 n) { return CHUNKS + CHUNK_STEP * n; }
    u32 run(const Off& row, u32 a, u32 b = 0) { return call<u32>(c, 0, at(row), a, b); }
};

TEST_F(MrefLists, ReferencesResolve) {
    struct Case {
        u32 ref, addr;
    };
    for (Case k : {Case{0, 0}, Case{3, chunk(3)}, Case{0x10003, chunk(3)}, Case{0x100000, 0x100000},
                   Case{0x1D20000, 0x1D20000}})
        EXPECT_EQ(run(L.maddr2ptr, k.ref), k.addr) << std::hex << k.ref;
    EXPECT_EQ(run(L.isnullref, 0), 1u);
    EXPECT_EQ(run(L.isnullref, 0x10003), 0u);
    st<u32>(c, chunk(3) + 8, 0x1D20000u);
    EXPECT_EQ(run(L.nextmref, 3), 0x1D20000u);
    // A reference that resolves to no element has no next.
    EXPECT_EQ(run(L.nextmref, 0x200), 0u);
    map_loaded = false;
    EXPECT_EQ(run(L.nextmref, 3), 0u);
}

TEST_F(MrefLists, ListsLinkAndUnlink) {
    const u32 head = 0x1C80000, e3 = 0x1C80100;
    for (u32 k = 4; k < 12; k += 4) st<u32>(c, chunk(1) + k, 0xAAAAu), st<u32>(c, chunk(2) + k, 0xBBBBu);
    run(L.insertmref, head, 1);  // into an empty list
    EXPECT_EQ(ld<u32>(c, head), 1u);
    EXPECT_EQ(ld<u32>(c, chunk(1) + 4), 0u);
    EXPECT_EQ(ld<u32>(c, chunk(1) + 8), 0u);
    run(L.insertmref, head, e3);
    run(L.insertmref, head, 2);  // 2, e3, 1
    std::vector<u32> walk;
    for (u32 r = ld<u32>(c, head); run(L.isnullref, r) == 0; r = run(L.nextmref, r)) walk.push_back(r);
    EXPECT_EQ(walk, (std::vector<u32>{2, e3, 1}));
    EXPECT_EQ(ld<u32>(c, e3 + 4), 2u);
    run(L.removemref, head, 2);  // the first of three: e3 leads with no previous
    EXPECT_EQ(ld<u32>(c, head), e3);
    EXPECT_EQ(ld<u32>(c, e3 + 4), 0u);
    EXPECT_EQ(ld<u32>(c, chunk(2) + 8), e3);  // its own links stay
    run(L.removemref, head, e3);
    EXPECT_EQ(ld<u32>(c, head), 1u);
    EXPECT_EQ(ld<u32>(c, chunk(1) + 4), 0u);
    run(L.removemref, head, 1);  // the only element
    EXPECT_EQ(ld<u32>(c, head), 0u);
    // An element resolving to no address is neither linked nor unlinked.
    run(L.insertmref, head, 0x200);
    EXPECT_EQ(ld<u32>(c, head), 0u);
    st<u32>(c, head, 1u);
    run(L.removemref, head, 0x200);
    EXPECT_EQ(ld<u32>(c, head), 1u);
}

}  // namespace
