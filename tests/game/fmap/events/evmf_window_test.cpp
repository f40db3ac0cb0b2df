/*
 * Checks the steps from finished file reads to a usable event window, and the small setters that
 * act on that window. EVMF_IsUseMsg is called repeatedly: it returns 0 while a read is pending,
 * then creates the window, unpacks its graphics, registers callbacks and text blocks and sets up
 * the form. Tests steer it through the file numbers, the read requests and the done array, and
 * check the logged calls.
 */
#include "game/dll_main_calls.h"
#include "evmf_fixture.h"

namespace {

class EvmfWindowTest : public EvmfFixture {
protected:
    static constexpr u32 EXPANDED = TEST_DATA + 0x1000;
    static constexpr s32 BLOCK = 7;
    void SetUp() override {
        EvmfFixture::SetUp();
        if (HasFatalFailure()) return;
        // The allocator gives out the handle 7 and the address lookup turns it into EXPANDED, so a
        // test can tell whether a call was passed the handle or the address.
        fake(dll_main_calls.FIFO_GetMemory.addr, [](EeCtx* c) { ret(c, BLOCK); });
        fake(addr_of::FIFO_GetAddress, [](EeCtx* c) { ret(c, EXPANDED); });
        fake(addr_of::FIFO_FreeMemory);
        // The lambda reads done through this, so a test can finish or fail a read after SetUp. The
        // mask keeps the index within the 16 elements.
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, done[arg(c, 0) & 0xF]); });
        // This stands ready where the unpacked graphics are expected. Three entries make a header
        // of 12 + 3 * 4 = 24 bytes, so the images start at 24, 28 and 36.
        put_bytes(EXPANDED, mrg_archive({Bytes(4, 1), Bytes(8, 2), Bytes(4, 3)}));
        wr32(c, at(E.EVMF_WndPacked) + 8, 0x4321);
        // Position 1 is the one a new window is given, so this value must turn up in its region
        // flag call.
        wr16(c, at(E.EVMF_WndPosTbl) + 2, 0x0104);
        // All three buffers hold a valid archive, so whether a text block is added depends on the
        // file numbers a test sets. With one entry the block starts at 12 + 4 = 16.
        for (const Off* f : {&E.EVMF_CommonMsg, &E.EVMF_MapMsgBuf, &E.EVMF_NpcMsgBuf})
            put_bytes(at(*f), mrg_archive({text_block({{1, "a"}})}));
    }
    void files(s16 map, s16 npc) {
        // The map's halfword comes first and the NPC's 2 bytes later, here and in the read
        // requests; -1 stands for no file or no read.
        st<s16>(c, at(E.EVMF_FileNo), map);
        st<s16>(c, at(E.EVMF_FileNo) + 2, npc);
    }
    void requests(s16 map, s16 npc) {
        st<s16>(c, at(E.EVMF_ReadReq), map);
        st<s16>(c, at(E.EVMF_ReadReq) + 2, npc);
    }
    s32 done[16] = {};
};

TEST_F(EvmfWindowTest, NothingIsCreatedWhileAReadIsPending) {
    files(3, 4);
    requests(2, 5);
    done[2] = 1;
    EXPECT_EQ(run(E.EVMF_IsUseMsg), 0);
    EXPECT_EQ(ld<s16>(c, at(E.EVMF_ReadReq)), -1);  // the finished map read is let go
    EXPECT_EQ(ld<s16>(c, at(E.EVMF_ReadReq) + 2), 5);
    EXPECT_TRUE(to(E.create).empty());
    EXPECT_EQ(run(E.EVMF_IsUseMsg), 0);
    auto polls = calls_to(addr_of::DISC_ReadEndChk);
    // The first call asks about both reads, although the map's is already done and the NPC's is
    // not, and the second asks about one: 2 + 1 = 3.
    ASSERT_EQ(polls.size(), 3u);
    EXPECT_EQ(polls[2].a[0], 5u);  // only the NPC read is asked again
    done[5] = -2;  // a failed read never completes
    EXPECT_EQ(run(E.EVMF_IsUseMsg), 0);
    done[5] = 1;
    EXPECT_EQ(run(E.EVMF_IsUseMsg), 1);
    EXPECT_EQ(to(E.create).size(), 1u);
}

TEST_F(EvmfWindowTest, TheWindowGetsItsCallbacksRegionAndTextBlocksInOrder) {
    files(3, 4);
    requests(-1, -1);
    EXPECT_EQ(run(E.EVMF_IsUseMsg), 1);
    // The graphics expanded into a locked block, their images handed out,
    // the block freed at the end.
    EXPECT_EQ(calls_to(dll_main_calls.FIFO_GetMemory.addr)[0].a[0], 0xCB21u);
    EXPECT_EQ(calls_to(dll_main_calls.FIFO_GetMemory.addr)[0].a[1], 0x4321u);
    auto dec = calls_to(dll_main_calls.PS_DecSlide.addr);
    ASSERT_EQ(dec.size(), 1u);
    EXPECT_EQ(dec[0].a[0], EXPANDED);
    EXPECT_EQ((u32)dec[0].a[1], at(E.EVMF_WndPacked));
    EXPECT_EQ(rd32(c, at(E.EVMF_WndImage)), EXPANDED + 24);
    EXPECT_EQ(rd32(c, at(E.EVMF_WndImageRec) + 4), EXPANDED + 28);
    EXPECT_EQ(rd32(c, at(E.EVMF_WndImageRec) + 28), EXPANDED + 36);
    EXPECT_EQ(calls_to(dll_main_calls.FIFO_LockMemory.addr)[0].a[0], (u32)BLOCK);
    EXPECT_EQ(calls_to(dll_main_calls.FIFO_UnLockMemory.addr)[0].a[0], (u32)BLOCK);
    EXPECT_EQ(calls_to(addr_of::FIFO_FreeMemory)[0].a[0], (u32)BLOCK);

    auto create = to(E.create);
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(create[0].a[0], 0u);
    EXPECT_EQ((u32)create[0].a[2], at(E.EVMF_WndParam));
    EXPECT_EQ(create[0].a[3], 0u);
    struct Cb {
        const Off& setter;
        const Off& fn;
    };
    // Each setter must be called once, with the matching address as its second argument. The last
    // pair passes a colour table, not a function.
    for (Cb k : {Cb{E.set_insert_cb, E.EVMF_MsgInsertCallBack}, Cb{E.set_select_cb, E.EVMF_MsgSelectCallBack},
                 Cb{E.set_pak_cb, E.EVMF_MsgPakCallBack}, Cb{E.set_anim_cb_wnd, E.EVMF_MsgAnimCallBack},
                 Cb{E.set_anim_cb_pgcur, E.EVMF_MsgAnimCallBack_Pgcur},
                 Cb{E.set_anim_cb_edcur, E.EVMF_MsgAnimCallBack_Edcur}, Cb{E.set_spk_color, E.EVMF_SpkColorTbl}}) {
        ASSERT_EQ(to(k.setter).size(), 1u) << k.fn.name;
        EXPECT_EQ((u32)to(k.setter)[0].a[1], at(k.fn)) << k.fn.name;
    }
    auto region = to(E.set_region)[0];
    EXPECT_EQ(std::vector<u64>(region.a + 1, region.a + 5), (std::vector<u64>{8, 16, 496, 416}));
    EXPECT_EQ(to(E.set_region_flag)[0].a[1], 0x0104u);
    auto adds = to(E.add);
    ASSERT_EQ(adds.size(), 3u);
    EXPECT_EQ((u32)adds[0].a[1], at(E.EVMF_CommonMsg) + 16);
    EXPECT_EQ((u32)adds[1].a[1], at(E.EVMF_MapMsgBuf) + 16);
    EXPECT_EQ((u32)adds[2].a[1], at(E.EVMF_NpcMsgBuf) + 16);
    auto form = to(E.setup_form);
    ASSERT_EQ(form.size(), 1u);
    EXPECT_EQ((u32)form[0].a[0], at(E.EVMF_Form));
    EXPECT_EQ((u32)form[0].a[1], at(E.EVMF_FormTemplate));
    EXPECT_EQ((u32)form[0].a[2], at(E.EVMF_FormElems));
    EXPECT_EQ(std::vector<u64>(form[0].a + 3, form[0].a + 8), (std::vector<u64>{3, 0, 288, 1, 1}));
}

TEST_F(EvmfWindowTest, AMapWithoutFilesGetsTheCommonTextsOnlyAndAnExistingWindowOnlyTheForm) {
    // The map and NPC buffers still hold valid archives from SetUp, so it is the file number -1
    // that keeps their texts out.
    files(-1, -1);
    requests(-1, -1);
    EXPECT_EQ(run(E.EVMF_IsUseMsg), 1);
    ASSERT_EQ(to(E.add).size(), 1u);
    EXPECT_EQ((u32)to(E.add)[0].a[1], at(E.EVMF_CommonMsg) + 16);

    calls.clear();
    // A create result of -1 means the window already exists. Its callbacks, region and texts are
    // then left alone, but the call still returns 1.
    answer(E.create, -1);
    EXPECT_EQ(run(E.EVMF_IsUseMsg), 1);
    EXPECT_TRUE(to(E.add).empty());
    EXPECT_TRUE(to(E.set_insert_cb).empty());
    EXPECT_TRUE(to(E.set_region).empty());
    EXPECT_EQ(to(E.setup_form).size(), 1u);
}

TEST_F(EvmfWindowTest, TheTriggerSwitchRewritesTriggerOneAndTheWaitOption) {
    struct Case {
        s32 a, on;
        std::vector<std::pair<u32, u32>> flags;
        s32 trigger1;
    };
    // With a at 0 the 0x20000000 flag is set to 1 whatever on is; with a at 1 it gets on
    // unchanged, so 5 is passed as 5. A nonzero on also clears 0x800 and makes trigger 1 -1
    // instead of 0.
    const Case cases[] = {
        {0, 0, {{0x20000000, 1}}, 0},
        {0, 1, {{0x800, 0}, {0x20000000, 1}}, -1},
        {1, 0, {{0x20000000, 0}}, 0},
        {1, 5, {{0x800, 0}, {0x20000000, 5}}, -1},
    };
    answer(E.trigger_assign, 1);
    for (const Case& k : cases) {
        calls.clear();
        // The marker 0x77 is neither of the expected values, so a case that left trigger 1
        // untouched would fail.
        wr32(c, at(E.EVMF_TriggerList) + 4, 0x77);
        EXPECT_EQ(run(E.EVMF_SetTrigger, {(u32)k.a, (u32)k.on}), 1);
        EXPECT_EQ(flags(), k.flags) << k.a << ", " << k.on;
        EXPECT_EQ(ld<s32>(c, at(E.EVMF_TriggerList) + 4), k.trigger1);
        ASSERT_EQ(to(E.trigger_assign).size(), 1u);
        EXPECT_EQ((u32)to(E.trigger_assign)[0].a[1], at(E.EVMF_TriggerList));
    }
}

TEST_F(EvmfWindowTest, TheSettersForwardForTheEventWindow) {
    st<s32>(c, at(E.EVMF_WndNo), 0);
    // An unusual answer shows that EVMF_SetPageCursor hands back the result of the flag call.
    answer(E.set_flag, 0x1234);
    answer(E.get_camera, 3);
    wr16(c, at(E.EVMF_WndPosTbl) + 2 * 9, 0x0220);
    EXPECT_EQ(run(E.EVMF_SetPageCursor, {1}), 0x1234);
    run(E.EVMF_SetPageCursor, {0});
    EXPECT_EQ(flags(), (std::vector<std::pair<u32, u32>>{{0x600000, 1}, {0x600000, 0}}));
    run(E.EVMF_SetWndPos, {9});
    EXPECT_EQ(to(E.set_region_flag).back().a[1], 0x0220u);
    EXPECT_EQ(run(E.EVMF_GetCamera), 3);
    run(E.EVMF_SetCamera, {2});
    run(E.EVMF_SetPriority, {0x30});
    EXPECT_EQ(to(E.set_camera)[0].a[1], 2u);
    EXPECT_EQ(to(E.set_priority)[0].a[1], 0x30u);
    EXPECT_EQ(run(E.EVMF_ExitMsg), 1);
    EXPECT_EQ((u32)to(E.remove_form)[0].a[0], at(E.EVMF_Form));
    EXPECT_EQ(to(E.msf_exit).size(), 1u);
}

}  // namespace
