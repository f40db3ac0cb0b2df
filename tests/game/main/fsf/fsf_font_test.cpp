// The text system record, adding fonts from memory and from the disc, the
// per-frame service, removing fonts, the code search and the boot loader.
#include "support/game/main/fsf/fsf_fixture.h"

namespace {
using F = FSFFont;
using C = FSFCurrent;
using S = FSFSystem;
}  // namespace

// Adds nothing to the fixture. The lists that calls_to returns grow through a test, so a size
// checked late is a total: the removal test expects 5 unlinked prims after one removal of 3 and
// another of 2.
class FontTest : public FsfFixture {};

TEST_F(FontTest, InitLeavesTheDefaults) {
    EXPECT_EQ(C::fontId.get(c, FSF_CUR), 255u);
    EXPECT_EQ(C::areaW.get(c, FSF_CUR), 512u);
    EXPECT_EQ(C::areaH.get(c, FSF_CUR), 448u);
    EXPECT_EQ(C::scale.get(c, FSF_CUR), 1.0f);
    EXPECT_EQ(C::priority.get(c, FSF_CUR), 1u);
    EXPECT_EQ(C::timing.get(c, FSF_CUR), 3u);
    EXPECT_EQ(C::flags.get(c, FSF_CUR), 0x0800u);
    EXPECT_EQ(C::fontColor.get(c, FSF_CUR), 0xFFFFFFFFu);
    EXPECT_EQ(C::color.get(c, FSF_CUR), 0xFFFFFFFFu);
    EXPECT_EQ(C::tabSize.get(c, FSF_CUR), 4u);
    EXPECT_EQ(C::focusX.get(c, FSF_CUR), 0.0f);
    // -1 means no line is open. It can't be 0, because 0 is a valid first prim, the one the layout
    // tests see after printing an empty string.
    EXPECT_EQ(S::lineFirstPrim.get(c, FSF_SYSTEM), -1);
    EXPECT_EQ(S::camera.get(c, FSF_SYSTEM), 3);
    // Prim numbers are inclusive, so 0 to 569 gives the 570 prims that the layout tests use up.
    EXPECT_EQ(S::lastPrim.get(c, FSF_SYSTEM), 569);
    EXPECT_EQ(S::headerArea.get(c, FSF_SYSTEM), FSF_HEADER_AREA);
    for (u32 i = 0; i < 2; i++) {
        EXPECT_EQ(F::fileNo.get(c, fsf_font_entry(i)), 0xFFFFu);
        EXPECT_EQ(F::fontId.get(c, fsf_font_entry(i)), 255u);
    }
    // The saved record must start as a byte-for-byte copy of the current one. ASSERT stops at the
    // first byte that differs and prints its offset.
    for (u32 i = 0; i < FSFCurrent::SIZE; i++) ASSERT_EQ(rd8(c, FSF_SAVED + i), rd8(c, FSF_CUR + i)) << i;
}

TEST_F(FontTest, AMemoryFontIsCopiedAndItsPagesBecomeTextures) {
    FontSpec f;
    f.pagesAS = 2;
    f.pagesSJ = 3;
    u32 hl = put_font(FONT_AT, f);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddMemFont, FONT_AT, 1u, 0u), 1u);
    u32 e = call<u32>(c, 0, addr_of::FSF_GetCurrentImage, 1u);
    ASSERT_EQ(e, fsf_font_entry(0));
    // The header slot follows the font id and the entry follows what is free: id 1 lands in entry
    // 0 but takes the second 0x2000-byte slot.
    u32 slot = FSF_HEADER_AREA + 0x2000;
    EXPECT_EQ(F::data.get(c, e), slot);
    EXPECT_EQ(F::state.get(c, e) & 0x0F, FONT_READY);
    EXPECT_EQ(F::fileNo.get(c, e), 0xFFFFu);
    // The comparison starts past the page table. Five pages take 4 bytes each from offset 32, and
    // those 20 bytes differ from the source because the copy holds texture numbers there.
    for (u32 i = 32 + 20; i < hl; i++) ASSERT_EQ(rd8(c, slot + i), rd8(c, FONT_AT + i)) << i;
    auto t = calls_to(addr_of::B3D_SetImageTexture);
    ASSERT_EQ(t.size(), 5u);
    for (u32 i = 0; i < 5; i++) {
        // The pages are not copied with the header. Each texture points into the caller's block,
        // so that memory has to stay in place while the font is in use.
        EXPECT_EQ(t[i].a[0], FONT_AT + hl + 0x40 * i);
        EXPECT_EQ(t[i].a[1], 0u);
        EXPECT_EQ(t[i].a[2], 1u);
        EXPECT_EQ((s32)t[i].a[3], -1);
        EXPECT_EQ(t[i].a[4], 16u + i);            // font 1: slots 16 on
        EXPECT_EQ(rd32(c, slot + 32 + 4 * i), 16u + i);  // the resident page table
    }
    EXPECT_EQ(C::fontId.get(c, FSF_CUR), 255u);  // select 0: not selected
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_QueryFont, 1u), 1u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_GetImageFontSize, 1u), 16u);
}

TEST_F(FontTest, IdsAreChosenAndRefused) {
    put_font(FONT_AT, FontSpec{});
    // Id 255 asks for a free id. The first call gets 0, the later one gets 1, and with both taken
    // the result is 253.
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddMemFont, FONT_AT, 255u, 0u), 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddMemFont, FONT_AT, 0u, 0u), 0u);  // registered: nothing set up again
    // Still the two textures of the first call, one for each page of the default font; a repeated
    // id returns early with success.
    EXPECT_EQ(calls_to(addr_of::B3D_SetImageTexture).size(), 2u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddMemFont, FONT_AT, 255u, 1u), 1u);
    EXPECT_EQ(C::fontId.get(c, FSF_CUR), 1u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddMemFont, FONT_AT, 255u, 0u), 253u);
    // The disc path refuses with the same 253 when no id is left.
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddFont, 13u, 255u, 0u, 0xFFFFFFFFu), 253u);
}

TEST_F(FontTest, OnlyIdsWithAHeaderSlotAreTaken) {
    put_font(FONT_AT, FontSpec{});
    // 2 is the first id past the two slots and 254 the last one before 255, which has its own
    // meaning as a request for a free id.
    for (u32 id : {2u, 7u, 254u}) {
        EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddMemFont, FONT_AT, id, 0u), 253u) << id;
        EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddFont, 13u, id, 0u, 0xFFFFFFFFu), 253u) << id;
    }
    // The refusal must come before any side effect: no texture, no queued read, and the entry
    // still free.
    EXPECT_TRUE(calls_to(addr_of::B3D_SetImageTexture).empty());
    EXPECT_TRUE(calls_to(addr_of::_DISC_RegistReadFile).empty());
    EXPECT_EQ(F::fontId.get(c, fsf_font_entry(0)), 255u);
}

TEST_F(FontTest, AnOversizedHeaderStaysInsideItsSlot) {
    FontSpec f;
    f.pagesAS = 10;
    f.pagesSJ = 10;
    // The header claims 0x3000 bytes and a slot holds 0x2000, so a copy that trusted the length
    // would run 0x1000 bytes past the end of slot 1.
    f.headerLenOverride = 0x3000;
    put_font(FONT_AT, f);
    // The source bytes beyond the slot's size get a known value, so an overrun would turn the
    // guard word below into 0x5A5A5A5A.
    for (u32 i = 0x2000; i < 0x3000; i++) wr8(c, FONT_AT + i, 0x5A);
    wr32(c, 0x447808, 0x11111111);  // the block memory's first record
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddMemFont, FONT_AT, 1u, 0u), 1u);
    EXPECT_EQ(rd32(c, 0x447808), 0x11111111u);
    // 20 pages are declared and 15 get a texture. Font 0's textures start at 1 and font 1's at 16,
    // so 15 is the most a font can take without reaching into the next one's range.
    EXPECT_EQ(calls_to(addr_of::B3D_SetImageTexture).size(), 15u);
    // The last byte of the slot is filled too: the copy is cut at exactly 0x2000 bytes, not
    // earlier.
    EXPECT_EQ(rd8(c, 0x447807), rd8(c, FONT_AT + 0x1FFF));
}

// Tables and pages a damaged header places outside its slot or its file:
// the code table keeps the codes that fit the slot, bearing tables that do
// not fit are dropped, and pages before the header's end or past 4 GiB get
// no texture.
TEST_F(FontTest, TablesAndPagesStayInsideTheirBlocks) {
    FontSpec f;
    f.pagesAS = 1;
    f.pagesSJ = 3;
    f.headerLenOverride = FSF_HEADER_SLOT;  // the whole slot is copied
    u32 hl = put_font(FONT_AT, f);
    // 0x2000 - 0x1FF0 leaves 16 bytes, room for 8 two-byte codes, so the count of 100 set next is
    // cut to 8 in the copy.
    wr16(c, FONT_AT + 26, 0x1FF0);  // code table 16 bytes short of the slot's end
    wr16(c, FONT_AT + 2, 100);
    // 0x1FC0 + 160 = 0x2060, past 0x2000. The copy's offset becomes 0, which stands for no table.
    wr16(c, FONT_AT + 28, 0x1FC0);  // 160 bearing bytes would pass it
    wr16(c, FONT_AT + 30, 0x1F00);  // a Shift-JIS bearing table of 0x400 entries
    // Only 0x100 bytes remain from 0x1F00 to the slot's end, too few for 0x400 entries of whatever
    // size.
    wr16(c, FONT_AT + 0x1F00, 0x400);
    wr32(c, FONT_AT + 32 + 4 * 2, 16);           // page 2 inside the header
    wr32(c, FONT_AT + 32 + 4 * 3, 0xFFFFFFF0u);  // page 3 wrapping the address
    // Damaged parts do not fail the call: the font is still added with what is usable.
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddMemFont, FONT_AT, 0u, 0u), 0u);
    u32 slot = FSF_HEADER_AREA;
    EXPECT_EQ(rd16(c, slot + 2), 8u);
    EXPECT_EQ(rd16(c, slot + 28), 0u);
    EXPECT_EQ(rd16(c, slot + 30), 0u);
    auto t = calls_to(addr_of::B3D_SetImageTexture);
    // Pages 0 and 1 remain of the four. The refused ones get -1 in the page table, the value a
    // lookup can tell from a texture number.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].a[0], FONT_AT + hl + 0x40);
    EXPECT_EQ((s32)rd32(c, slot + 32 + 8), -1);
    EXPECT_EQ((s32)rd32(c, slot + 32 + 12), -1);
}

TEST_F(FontTest, ADiscFontLoadsInTheFrameServiceAndIsSelected) {
    // The read is faked, so the file's contents are placed beforehand in the block that the FIFO
    // memory will hand out.
    put_font(fifo_block_addr, FontSpec{});
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddFont, 13u, 0u, 1u, 0xFFFFFFFFu), 0u);
    auto r = calls_to(addr_of::_DISC_RegistReadFile);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].a[0], 13u);
    EXPECT_EQ(r[0].a[1], 4u);
    u32 e = fsf_font_entry(0);
    // The select request is kept as a state bit, because the font can't be selected until its data
    // has arrived.
    EXPECT_EQ(F::state.get(c, e), FONT_LOADING | FONT_TO_FIFO | FONT_SELECT);
    // The number the read queue returned is stored; removing a font that is still loading passes
    // it to the cancel call.
    EXPECT_EQ(F::readReq.get(c, e), 4);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_QueryFont, 0u), 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddFont, 13u, 0u, 1u, 0xFFFFFFFFu), 0u);  // asked again while loading
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile).size(), 1u);
    // The read has not ended yet, so this service call must leave the font loading.
    call(c, 0, FSF_Man);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_QueryFont, 0u), 0u);
    endchk = 1;
    call(c, 0, FSF_Man);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_QueryFont, 0u), 1u);
    // Loading and select bits are cleared once handled. The FIFO bit stays as a record of where
    // the data went.
    EXPECT_EQ(F::state.get(c, e), FONT_READY | FONT_TO_FIFO);
    EXPECT_EQ(C::fontId.get(c, FSF_CUR), 0u);
    EXPECT_EQ(S::curFont.get(c, FSF_SYSTEM), e);
    EXPECT_EQ(C::fontSize.get(c, FSF_CUR), 16.0f);
    EXPECT_EQ(calls_to(addr_of::B3D_SetImageTexture).size(), 2u);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 1u);  // the file's block given back once the textures exist
    EXPECT_EQ(calls_to(addr_of::FIFO_FreeMemory).size(), 1u);
}

TEST_F(FontTest, SelectTwoDoesNotSelectAndAFixedDestinationIsUsed) {
    u32 hl = put_font(FONT_AT, FontSpec{});
    // The last argument is the destination: an address reads straight there, while 0xFFFFFFFF in
    // the other tests takes a FIFO block.
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddFont, 12u, 1u, 2u, FONT_AT), 1u);
    EXPECT_EQ(F::data.get(c, fsf_font_entry(0)), FONT_AT);
    endchk = 1;
    call(c, 0, FSF_Man);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_QueryFont, 1u), 1u);
    EXPECT_EQ(C::fontId.get(c, FSF_CUR), 255u);
    EXPECT_TRUE(calls_to(addr_of::FIFO_OpenMemory).empty());
    EXPECT_EQ(calls_to(addr_of::B3D_SetImageTexture)[0].a[0], FONT_AT + hl);
}

TEST_F(FontTest, AReadThatCannotBeQueuedFreesTheEntry) {
    regist_result = -1;
    // 254 reports a read that could not be queued, distinct from 253 for an id that can't be
    // given. The entry must be free again, or a retry would find it taken.
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddFont, 13u, 0u, 0u, 0xFFFFFFFFu), 254u);
    EXPECT_EQ(F::fontId.get(c, fsf_font_entry(0)), 255u);
    EXPECT_EQ(F::state.get(c, fsf_font_entry(0)), 0u);
}

TEST_F(FontTest, RemovingAFontTakesItsTexturesAndThePrims) {
    mem_font(0);
    S::primsInUse.set(c, FSF_SYSTEM, 3);
    S::firstPrim.set(c, FSF_SYSTEM, 100);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_RemoveFont, 0u), 0u);
    auto u = calls_to(addr_of::B3D_UnLink2DDrawPrim);
    ASSERT_EQ(u.size(), 3u);
    // The prims in use are counted from firstPrim, so 3 in use from 100 means 100, 101 and 102.
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(u[i].a[0], 100u + i);
    auto d = calls_to(addr_of::B3D_DelTexture);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].a[0], 1u);
    EXPECT_EQ(d[1].a[0], 2u);
    EXPECT_EQ(C::fontId.get(c, FSF_CUR), 255u);
    EXPECT_EQ(S::curFont.get(c, FSF_SYSTEM), 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_GetCurrentImage, 0u), 0u);
    // An id no entry holds: 255, the prims are emptied all the same.
    S::primsInUse.set(c, FSF_SYSTEM, 2);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_RemoveFont, 1u), 255u);
    EXPECT_EQ(S::primsInUse.get(c, FSF_SYSTEM), 0);
    EXPECT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).size(), 5u);
}

TEST_F(FontTest, RemovingALoadingFontCancelsItsRead) {
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_AddFont, 13u, 1u, 0u, 0xFFFFFFFFu), 1u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_RemoveFont, 1u), 1u);
    auto k = calls_to(addr_of::DISC_ReadCancel);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ((s8)k[0].a[0], 4);
    // No texture exists before the load ends, so there is nothing to delete.
    EXPECT_TRUE(calls_to(addr_of::B3D_DelTexture).empty());
}

TEST_F(FontTest, TheFrameServiceResetsTheFocusAfterPrintedText) {
    mem_font(0);
    call(c, 0, addr_of::FSF_SetDispArea, 100u, 50u, 200u, 100u, 8u);
    // 300 is a value the reset can't produce, which shows whether the service touched the focus.
    C::focusX.set(c, FSF_CUR, 300.0f);
    call(c, 0, FSF_Man);  // nothing printed: the focus stays
    EXPECT_EQ(C::focusX.get(c, FSF_CUR), 300.0f);
    // A prim in use is the sign that text was printed since the last service.
    S::primsInUse.set(c, FSF_SYSTEM, 1);
    call(c, 0, FSF_Man);
    // The area's left edge plus its margin: 100 + 8. The prim count is emptied in the same pass.
    EXPECT_EQ(C::focusX.get(c, FSF_CUR), 108.0f);
    EXPECT_EQ(S::primsInUse.get(c, FSF_SYSTEM), 0);
}

TEST_F(FontTest, SizeQueries) {
    FontSpec f;
    f.pagesAS = 0;
    mem_font(0, f);
    u32 w = 0x700000, h = 0x700002;
    // One 32-bit write fills both 16-bit results, since h lies 2 bytes after w. The zeros below
    // are therefore written by the call, not left over.
    wr32(c, w, 0xFFFFFFFF);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_GetImageFontSizeAS, 0u, w, h), 1u);
    EXPECT_EQ(rd16(c, w), 0u);  // no single-byte pages
    EXPECT_EQ(rd16(c, h), 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_GetImageFontSizeSJ, 0u, w, 0u), 1u);
    EXPECT_EQ(rd16(c, w), 24u);
    EXPECT_EQ(rd16(c, h), 0u);  // no pointer: not written
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_GetImageFontSizeSJ, 1u, w, h), 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_GetImageFontSize, 1u), 0u);
}

// The search reads the table in RAM, in a mirror of it and in the
// scratchpad alike; a table that runs past the end of RAM is read entry by
// entry, so the search stops only if it reaches past the end.
TEST_F(FontTest, BinarySearchOfCodes) {
    // The codes ascend, as a binary search requires. Values on both sides of 0x8000 would expose a
    // signed comparison.
    const u16 table[] = {0x0041, 0x7FFF, 0x8140, 0x8260, 0x889F, 0xEAA4};
    struct Case {
        u16 code;
        s32 count, want;
    } cases[] = {{0x8140, 0, -1},  {0x0041, 1, 0},  {0x0042, 1, -1}, {0x0041, 6, 0}, {0xEAA4, 6, 5},
                 {0x8260, 6, 3},   {0x8261, 6, -1}, {0x0000, 6, -1}, {0xFFFF, 6, -1}, {0x889F, 5, 4},
                 {0x7FFF, 6, 1},   {0x8140, -3, -1}};
    // Plain RAM, its mirror, and the last 12 bytes of the scratchpad: six 2-byte entries from
    // 0x70003FF4 end exactly at 0x70004000.
    for (u32 t : {0x700000u, 0x20710000u, 0x70003FF4u}) {
        for (u32 i = 0; i < 6; i++) wr16(c, t + 2 * i, table[i]);
        for (auto& k : cases)
            EXPECT_EQ(call<s32>(c, 0, addr_of::FSF_BSearchSJ_asm, (u32)k.code, t, k.count), k.want)
                << std::hex << t << " " << k.code;
    }
    const u32 edge = RT_RAM_SIZE - 8;  // four entries in RAM, the table claims eight
    for (u32 i = 0; i < 4; i++) wr16(c, edge + 2 * i, table[i]);
    EXPECT_EQ(call<s32>(c, 0, addr_of::FSF_BSearchSJ_asm, 0x8260u, edge, 8), 3);
    EXPECT_EQ(call<s32>(c, 0, addr_of::FSF_BSearchSJ_asm, 0x0041u, edge, 8), 0);
    // With 0xFF here, a read that slipped past RAM would see 0xFFFF, above 0x9000, and the search
    // could end quietly instead of exiting.
    std::memset(rt_ram + RT_RAM_SIZE, 0xFF, RT_MEM_SLACK);  // host bytes beyond RAM are never read
    // With 8 entries the first probe is index 3, 0x8260, which is below 0x9000. The next is index
    // 5, the middle of 4 to 7, at 0x01FFFFF8 + 10 = 0x02000002. The exit happens in a child
    // process, so the test goes on.
    EXPECT_EXIT(call<s32>(c, 0, addr_of::FSF_BSearchSJ_asm, 0x9000u, edge, 8), ::testing::ExitedWithCode(1),
                "read16 from unmapped address 02000002");
    std::memset(rt_ram + RT_RAM_SIZE, 0, RT_MEM_SLACK);
}

TEST_F(FontTest, TheBootLoaderLoadsFontZeroThenFontOne) {
    // With no load started the answer is already 1, so a caller that waits on it does not hang.
    EXPECT_EQ(call<u32>(c, 0, FONT_IsEndLoad), 1u);
    constexpr u32 TASK = 0x710000, WORK = 0x710100;
    fake(addr_of::SYS_RgstTask, [](EeCtx* c) {
        wr32(c, TASK + 4, WORK);
        // The work byte starts dirty, so the 0 checked after FONT_LoadStart proves that the start
        // clears the step itself.
        wr8(c, WORK, 0xAA);
        ret(c, TASK);
    });
    fake(addr_of::SYS_DelTask);
    // Both fonts are read into this same block, so one font image serves for the two loads.
    put_font(fifo_block_addr, FontSpec{});
    call(c, 0, FONT_LoadStart);
    auto t = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].a[0], addr_of::FONT_LoadTask);
    EXPECT_EQ(t[0].a[1], 1u);
    EXPECT_EQ(t[0].a[2], 255u);
    EXPECT_EQ(rd8(c, WORK), 0u);
    EXPECT_EQ(call<u32>(c, 0, FONT_IsEndLoad), 0u);
    regist_result = -1;  // busy: tried again next frame
    // The work byte is the task's step: 0 requests font 0, 1 waits for it, 2 requests font 1, 3
    // waits and then ends the task. Each call advances at most one step.
    call(c, 0, addr_of::FONT_LoadTask, TASK);
    EXPECT_EQ(rd8(c, WORK), 0u);
    regist_result = 4;
    call(c, 0, addr_of::FONT_LoadTask, TASK);
    EXPECT_EQ(rd8(c, WORK), 1u);
    call(c, 0, addr_of::FONT_LoadTask, TASK);  // font 0 still loading
    EXPECT_EQ(rd8(c, WORK), 1u);
    // Stays set to the end of the test, so font 1's read also counts as finished at the next
    // service call.
    endchk = 1;
    call(c, 0, FSF_Man);
    call(c, 0, addr_of::FONT_LoadTask, TASK);
    EXPECT_EQ(rd8(c, WORK), 2u);
    call(c, 0, addr_of::FONT_LoadTask, TASK);
    EXPECT_EQ(rd8(c, WORK), 3u);
    auto r = calls_to(addr_of::_DISC_RegistReadFile);
    // Three requests for two fonts: r[0] is the one that was turned away, so the accepted reads
    // are r[1] and r[2].
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1].a[0], 13u);
    EXPECT_EQ(r[2].a[0], 12u);
    call(c, 0, FSF_Man);
    call(c, 0, addr_of::FONT_LoadTask, TASK);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
    EXPECT_EQ(call<u32>(c, 0, FONT_IsEndLoad), 1u);
    EXPECT_EQ(C::fontId.get(c, FSF_CUR), 255u);  // neither is selected
    call(c, 0, FONT_Remove);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_QueryFont, 0u), 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::FSF_QueryFont, 1u), 0u);
}
