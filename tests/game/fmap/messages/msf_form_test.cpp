// Forms and their 2-D elements: set-up of colour windows and sprites,
// alignment, flips, the display toggle, form moves and priorities,
// removal, and elements whose set-up failed.
#include "support/game/fmap/messages/msf_fixture.h"

#include "game/main/b3d/b3d.h"

using E = MSF_2DElem;
using Q = B3D2DQuad;

// Runs the form and element routines on emulated memory with the B3D calls faked, then checks the
// records they leave. A test sets up a colour window or sprite directly, or writes an item table,
// ends it and calls the form set-up. Elements, 52 bytes apart at ELEMS, keep the address of their
// prim, so updates and removals build on what set-up wrote. The fakes log their calls, which lets
// the tests count links, texture loads and deletions.
class MsfFormTest : public MsfFixture {
protected:
    static constexpr u32 PRIMS = 0x1C80000, PRIM_SIZE = 0xA0, ELEMS = 0x1C60000, ITEMS = 0x1C61000,
                         FORM = 0x1C62000, SRC = 0x1C63000, TEX = 0x1C64000, COLORS = 0x1C65000;
    void SetUp() override {
        MsfFixture::SetUp();
        // Numbers from 2000 up give a null prim, which is how a test makes a set-up fail; a valid
        // prim carries its own number at +10.
        fake(addr_of::B3D_Get2DDrawPrim, [](EeCtx* c) {
            u32 n = arg(c, 0);
            if (n >= 2000) return ret(c, 0u);
            wr16(c, PRIMS + n * PRIM_SIZE + 10, (u16)n);
            ret(c, PRIMS + n * PRIM_SIZE);
        });
        fake(addr_of::B3D_Link2DDrawPrim);
        fake(addr_of::B3D_UnLink2DDrawPrim, [](EeCtx* c) { ret(c, 1); });
        fake(addr_of::B3D_DelTexture);
        fake(addr_of::B3D_SetImageTexture, [this](EeCtx* c) { ret(c, load_result); });
        fake(addr_of::B3D_GetTexture, [](EeCtx* c) { ret(c, TEX); });
        wr16(c, TEX + 4, 64);
        wr16(c, TEX + 6, 32);
        for (u32 k = 0; k < 16; k++) wr8(c, BASE + OFFS.sprite_colors.off + k, 0x80);
    }
    u32 prim(u32 n) const { return PRIMS + n * PRIM_SIZE; }
    s32 col_wnd(u32 e, u32 no, u32 flags, s32 x = 100, s32 y = 50, u32 w = 40, u32 h = 20) {
        return call<s32>(c, 0, BASE + OFFS.setup_col_wnd.off, e, no, 3u, w, h, 0x44332211u, x, y, 7u, flags);
    }
    void update(u32 e, u32 mode) { call(c, 0, BASE + OFFS.update_2d.off, e, mode); }
    // Corners run top left, top right, bottom right, bottom left, so a window at x 100 with width
    // 40 gives 100, 140, 140, 100.
    std::vector<float> xs(u32 p) const {
        std::vector<float> v;
        for (u32 k = 0; k < 4; k++) v.push_back(Q::px.get(c, p, k));
        return v;
    }
    std::vector<float> ys(u32 p) const {
        std::vector<float> v;
        for (u32 k = 0; k < 4; k++) v.push_back(Q::py.get(c, p, k));
        return v;
    }
    // An item: prim, sprite source, offsets, priority offset, size, colour, flags.
    void item(u32 i, s32 no, u32 src, s16 x, s16 y, u8 prio, s16 w, s16 h, u32 flags = 0) {
        u32 it = ITEMS + i * 28;
        wr32(c, it, (u32)no);
        wr32(c, it + 4, src);
        wr16(c, it + 8, (u16)x);
        wr16(c, it + 10, (u16)y);
        wr8(c, it + 12, prio);
        wr16(c, it + 14, (u16)w);
        wr16(c, it + 16, (u16)h);
        put(it + 18, {0xA0, 0xB0, 0xC0, 0xD0});
        wr32(c, it + 24, flags);
    }
    void end(u32 i) { wr32(c, ITEMS + i * 28, 0xFFFFFFFFu); }
    // The form sits at x 10, y 20, and item offsets add to that: an offset of 8 puts a quad at 18.
    s32 setup_form(u8 prio, u32 extra = 0) {
        return call<s32>(c, 0, BASE + OFFS.setup_form.off, FORM, ITEMS, ELEMS, 3u, 10, 20, (u32)prio, extra);
    }
    s32 load_result = 0;
};

TEST_F(MsfFormTest, ColourWindowWritesItsQuad) {
    ASSERT_EQ(col_wnd(ELEMS, 5, 0), 1);
    u32 p = prim(5);
    EXPECT_EQ(rd16(c, p + 8), 0x488Du);
    EXPECT_EQ(rd8(c, p + 12), 3u);
    EXPECT_EQ(rd8(c, p + 13), 1u);
    EXPECT_EQ(rd8(c, p + 14), 7u);
    EXPECT_EQ(rd8(c, p + 15), 3u);
    EXPECT_EQ(Q::texture.get(c, p), -1);
    // Colours start at +24 with one word a corner, so 12 bytes further is the fourth: the colour
    // has to reach the last corner.
    EXPECT_EQ(rd32(c, p + 24 + 12), 0x44332211u);
    EXPECT_EQ(xs(p), (std::vector<float>{100, 140, 140, 100}));
    EXPECT_EQ(ys(p), (std::vector<float>{50, 50, 70, 70}));
    EXPECT_EQ(Q::pz.get(c, p, 2), 65535.0f);
    EXPECT_EQ(Q::us.get(c, p, 1), 40u);
    EXPECT_EQ(Q::vs.get(c, p, 2), 20u);
    EXPECT_EQ(E::prim.get(c, ELEMS), p);
    EXPECT_EQ(E::colors.get(c, ELEMS), p + 24);
    EXPECT_EQ(E::rectW.get(c, ELEMS), 40);
    EXPECT_EQ(calls_to(addr_of::B3D_Link2DDrawPrim).size(), 1u);
}

struct AlignCase {
    u32 flags;
    float left, top;
};

TEST_F(MsfFormTest, AlignmentAndDepth) {
    // With 40 x 20 at (100, 50), 0x2000 centres both ways (100 - 20, 50 - 10), 0x4000 puts the
    // right edge at x (100 - 40), and 0x6000 combines right alignment with vertical centring.
    const AlignCase cases[] = {
        {0x2000, 80, 40}, {0x4000, 60, 50}, {0x6000, 60, 40}, {0x0000, 100, 50},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.flags);
        col_wnd(ELEMS, 6, k.flags);
        EXPECT_EQ(xs(prim(6)), (std::vector<float>{k.left, k.left + 40, k.left + 40, k.left}));
        EXPECT_EQ(ys(prim(6)), (std::vector<float>{k.top, k.top, k.top + 20, k.top + 20}));
    }
    col_wnd(ELEMS, 7, 0x8000 | 0x20000000);
    E::x.set(c, ELEMS, 5.0f);
    update(ELEMS, 0x80000000u);
    EXPECT_EQ(rd8(c, prim(7) + 15), 0u);
    EXPECT_EQ(rd8(c, prim(7) + 13), 3u);
    EXPECT_EQ(Q::pz.get(c, prim(7), 3), 0.0f);
    EXPECT_EQ(Q::px.get(c, prim(7), 0), 5.0f);
}

TEST_F(MsfFormTest, HiddenToggleAndFlipsTwice) {
    col_wnd(ELEMS, 8, 0x1 | 0x80000000u | 0x40000000);
    u32 p = prim(8);
    // The two display bits have opposite senses: bit 0 set means shown in the prim but hidden in
    // the element, and the toggle has to change both.
    EXPECT_EQ(rd16(c, p + 8) & 1u, 0u);
    EXPECT_EQ(E::flags.get(c, ELEMS) & 1u, 1u);
    // Flipped both ways at set-up.
    EXPECT_EQ(Q::us.get(c, p, 0), 40u);
    EXPECT_EQ(Q::vs.get(c, p, 0), 20u);
    update(ELEMS, 0x10000000u);
    EXPECT_EQ(rd16(c, p + 8) & 1u, 1u);
    EXPECT_EQ(E::flags.get(c, ELEMS) & 1u, 0u);
    // The second flip undoes the first in both directions, so u runs from 0 to 40 and v from 0 to
    // 20 again.
    update(ELEMS, 0x04000000u);
    EXPECT_EQ(Q::us.get(c, p, 0), 0u);
    EXPECT_EQ(Q::us.get(c, p, 1), 40u);
    EXPECT_EQ(Q::vs.get(c, p, 0), 0u);
    EXPECT_EQ(Q::vs.get(c, p, 3), 20u);
}

TEST_F(MsfFormTest, FormPlacesItemsAndWrapsPriorities) {
    item(0, 10, 0, 0, 0, 0, 100, 50);
    item(1, 11, 0, 8, 4, 10, 20, 10);
    end(2);
    // Priorities add up in a byte, so the second item's 260 wraps to 260 - 256 = 4 instead of
    // stopping at 255.
    ASSERT_EQ(setup_form(250), 1);
    EXPECT_EQ(ld<s16>(c, FORM + 8), 2);
    EXPECT_EQ(rd8(c, prim(10) + 14), 250u);
    EXPECT_EQ(rd8(c, prim(11) + 14), 4u);  // 250 + 10
    EXPECT_EQ(Q::px.get(c, prim(11), 0), 18.0f);
    EXPECT_EQ(rd32(c, prim(11) + 24), 0xD0C0B0A0u);
    // A move and a new priority.
    wr16(c, FORM + 12, 100);
    // With x now 100 and y still 20, the second item lands at 108, 24; its priority becomes 3 + 10
    // = 13.
    wr16(c, FORM + 10, 3);
    call(c, 0, BASE + OFFS.update_form.off, FORM, 0x88000000u);
    EXPECT_EQ(Q::px.get(c, prim(11), 0), 108.0f);
    EXPECT_EQ(Q::py.get(c, prim(11), 0), 24.0f);
    EXPECT_EQ(rd8(c, prim(11) + 14), 13u);
    // Only the first element answers the attribute query.
    E::flags.set(c, ELEMS + 52, 1);
    // The second element is hidden here, yet the answer is 0 because the first is shown.
    EXPECT_EQ(call<s32>(c, 0, BASE + OFFS.attr_form.off, FORM, 1u), 0);
    // The mode toggles rather than sets: the first element becomes hidden while the second becomes
    // shown.
    call(c, 0, BASE + OFFS.update_form.off, FORM, 0x10000000u);
    EXPECT_EQ(call<s32>(c, 0, BASE + OFFS.attr_form.off, FORM, 1u), 1);
    EXPECT_EQ(E::flags.get(c, ELEMS + 52) & 1u, 0u);
}

TEST_F(MsfFormTest, EmptyTable) {
    end(0);
    EXPECT_EQ(setup_form(1), 1);
    EXPECT_EQ(ld<s16>(c, FORM + 8), 0);
    EXPECT_EQ(call<s32>(c, 0, BASE + OFFS.update_form.off, FORM, 0x80000000u), 1);
    EXPECT_EQ(call<s32>(c, 0, BASE + OFFS.remove_form.off, FORM), 1);
    EXPECT_TRUE(calls_to(addr_of::B3D_UnLink2DDrawPrim).empty());
}

TEST_F(MsfFormTest, SpritesTakeTheTextureOrTheItemSize) {
    // The whole texture.
    wr32(c, SRC, 12);
    wr32(c, SRC + 4, 0x1C66000);
    // Four zero words in place of a rectangle select the whole texture, 64 x 32, over the item's
    // 30 x 30.
    for (u32 k = 8; k < 24; k += 4) wr32(c, SRC + k, 0);
    item(0, 20, SRC, 0, 0, 0, 30, 30);
    // A texture of size 0 takes the item's size.
    u32 src2 = SRC + 0x40;
    wr32(c, src2, 13);
    // With a null image address there is nothing to load, so this texture is missing from the
    // loads counted below.
    wr32(c, src2 + 4, 0);
    for (u32 k = 8; k < 24; k += 4) wr32(c, src2 + k, 0);
    item(1, 21, src2, 0, 0, 0, 30, 18);
    end(2);
    fake(addr_of::B3D_GetTexture, [](EeCtx* c) {
        if (arg(c, 0) == 13) return ret(c, 0u);
        ret(c, TEX);
    });
    setup_form(2);
    EXPECT_EQ(Q::us.get(c, prim(20), 1), 64u);
    EXPECT_EQ(Q::vs.get(c, prim(20), 2), 32u);
    EXPECT_EQ(Q::texture.get(c, prim(20)), 12);
    EXPECT_EQ(rd32(c, prim(20) + 24 + 8), 0xD0C0B0A0u);  // the item's colour
    EXPECT_EQ(E::width.get(c, ELEMS + 52), 30.0f);
    EXPECT_EQ(Q::py.get(c, prim(21), 2), 38.0f);
    auto loads = calls_to(addr_of::B3D_SetImageTexture);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ((s32)loads[0].a[3], -1);
    EXPECT_EQ(loads[0].a[4], 12u);
    // Removal gives back only the texture the form loaded.
    call(c, 0, BASE + OFFS.remove_form.off, FORM);
    auto del = calls_to(addr_of::B3D_DelTexture);
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ(del[0].a[0], 12u);
    EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).size(), 2u);
}

TEST_F(MsfFormTest, SpriteRectangleAndFailedLoad) {
    const u32 RECT = 0x1C67000;
    // Left, top, width, height: u runs from 8 to 8 + 16 = 24 and v ends at 4 + 12 = 16, while the
    // quad takes the rectangle's width of 16.
    put_words(RECT, {8, 4, 16, 12});
    EXPECT_EQ(call<s32>(c, 0, BASE + OFFS.setup_sprite.off, ELEMS, 30u, 3u, 5, 0u, RECT, 0, 0, 1u, 0u), 1);
    EXPECT_EQ(Q::us.get(c, prim(30), 0), 8u);
    EXPECT_EQ(Q::us.get(c, prim(30), 1), 24u);
    EXPECT_EQ(Q::vs.get(c, prim(30), 2), 16u);
    EXPECT_EQ(Q::px.get(c, prim(30), 1), 16.0f);
    EXPECT_EQ(rd8(c, prim(30) + 24), 0x80u);  // the module's sprite colours
    // From here the image load fails, and set-up has to return 0 with the prim's flag word at 0.
    load_result = -1;
    EXPECT_EQ(call<s32>(c, 0, BASE + OFFS.setup_sprite.off, ELEMS + 52, 31u, 3u, 5, 0x1C66000u, 0u, 0, 0, 1u, 0u), 0);
    EXPECT_EQ(rd16(c, prim(31) + 8), 0u);
}

TEST_F(MsfFormTest, AFailedSetUpIsSkippedAfterwards) {
    wr32(c, ELEMS, 0x12345678);  // what a stale record would hold
    // Prim 5000 is past the fake's limit, so set-up gets null and must clear the stale address;
    // the update and the removal below depend on that zero to leave the prim alone.
    EXPECT_EQ(col_wnd(ELEMS, 5000, 0), 0);
    EXPECT_EQ(E::prim.get(c, ELEMS), 0u);
    EXPECT_EQ(call<s32>(c, 0, BASE + OFFS.update_2d.off, ELEMS, 0xF4000000u), 1);
    EXPECT_EQ(call<s32>(c, 0, BASE + OFFS.remove_2d.off, ELEMS, 1), 0);
    EXPECT_TRUE(calls_to(addr_of::B3D_UnLink2DDrawPrim).empty());
    // In a form: the sprite fallback and the colour are not written through it.
    wr32(c, SRC, 12);
    wr32(c, SRC + 4, 0);
    for (u32 k = 8; k < 24; k += 4) wr32(c, SRC + k, 0);
    item(0, 5000, SRC, 0, 0, 0, 30, 30);
    item(1, 40, 0, 0, 0, 0, 30, 30);
    end(2);
    // A guard byte near address 0: a colour written through a null pointer would put its fourth
    // byte here.
    wr8(c, 3, 0x5A);
    setup_form(250);
    // The failed item still counts, so elements and table entries stay in step.
    EXPECT_EQ(ld<s16>(c, FORM + 8), 2);
    EXPECT_EQ(rd8(c, 3), 0x5Au);
    call(c, 0, BASE + OFFS.update_form.off, FORM, 0x88000000u);
    // Byte 14 is where a priority written through a null prim would land.
    EXPECT_EQ(rd8(c, 14), 0u);
    EXPECT_EQ(rd8(c, prim(40) + 14), 250u);
}
