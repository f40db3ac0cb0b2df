#include "evmf_fixture.h"

namespace {

class EvmfFilesTest : public EvmfFixture {
protected:
    // An archive of `n` entries with a talk table of `talk` bytes as entry 2
    // and an item-box table of `boxes` bytes as entry 3.
    void put_archive(u32 addr, u32 n, u32 talk = 100, u32 boxes = 25) {
        std::vector<Bytes> e{text_block({{10, "a"}}), Bytes{1}, Bytes(talk, 0x22), Bytes(boxes, 0x33)};
        e.resize(n);
        put_bytes(addr, mrg_archive(e));
    }
    static constexpr u32 COUNT = TEST_DATA;
    u32 npc_info() {
        wr32(c, COUNT, 0x5A5A);
        return (u32)run(E.EVMF_GetNpcInfo, {COUNT});
    }
    u32 item_info() {
        wr32(c, COUNT, 0x5A5A);
        return (u32)run(E.EVMF_GetItemBoxInfo, {COUNT});
    }
    u32 count() const { return rd32(c, COUNT); }
};

TEST_F(EvmfFilesTest, AnEntryIsFoundByItsIndexWithinTheArchive) {
    u32 a = TEST_DATA + 0x100;
    put_archive(a, 4);
    u32 entry2 = a + 12 + 16 + (u32)text_block({{10, "a"}}).size() + 1;
    struct Case {
        s32 k;
        u32 want;
    };
    for (Case k : {Case{0, a + 28}, Case{2, entry2}, Case{3, entry2 + 100}, Case{-1, 0}, Case{4, 0}})
        EXPECT_EQ((u32)run(E.EVMF_GetMrgData, {a, (u32)k.k}), k.want) << "k = " << k.k;

    wr32(c, a + 12 + 4 * 3, rd32(c, a + 4) + 1);  // entry 3 starts past the end
    EXPECT_EQ(run(E.EVMF_GetMrgData, {a, 3}), 0);
    wr32(c, a, 0x0047524E);
    EXPECT_EQ(run(E.EVMF_GetMrgData, {a, 0}), 0);
}

TEST_F(EvmfFilesTest, TheTalkAndItemBoxTablesRunToTheNextEntryOrTheEnd) {
    u32 npc = at(E.EVMF_NpcMsgBuf), map = at(E.EVMF_MapMsgBuf);
    // Three entries: the talk table runs to the archive's end; no boxes.
    put_archive(npc, 3, 100);
    put_archive(map, 3);
    u32 t = npc_info();
    EXPECT_EQ(t, npc + rd32(c, npc + 20));
    EXPECT_EQ(count(), 5u);
    EXPECT_EQ(item_info(), 0u);
    EXPECT_EQ(count(), 0x5A5Au);
    // Four entries: the talk table ends at entry 3 (119 bytes give 5), the
    // boxes run to the end (25 bytes give 2).
    put_archive(npc, 4, 119);
    put_archive(map, 4, 100, 25);
    EXPECT_EQ(npc_info(), npc + rd32(c, npc + 20));
    EXPECT_EQ(count(), 5u);
    EXPECT_EQ(item_info(), map + rd32(c, map + 24));
    EXPECT_EQ(count(), 2u);
    EXPECT_EQ(run(E.EVMF_GetNpcInfo, {0}), (s32)(npc + rd32(c, npc + 20)));  // no count wanted
}

TEST_F(EvmfFilesTest, ADamagedArchiveGivesNoTable) {
    u32 npc = at(E.EVMF_NpcMsgBuf);
    struct Case {
        const char* what;
        u32 at, word;
    };
    for (Case k : {Case{"no magic", 0, 0}, Case{"end before start", 24, 20},
                   Case{"start past the end", 20, 0x1000}, Case{"end past the end", 24, 0x1000}}) {
        put_archive(npc, 4);
        wr32(c, npc + k.at, k.at == 24 && k.word == 20 ? rd32(c, npc + 20) - 20 : k.word);
        EXPECT_EQ(npc_info(), 0u) << k.what;
        EXPECT_EQ(count(), 0x5A5Au) << k.what;
    }
}

TEST_F(EvmfFilesTest, AMessageNumberIsFoundInTheFirstArchiveThatKnowsIt) {
    archive_table();
    put_bytes(at(E.EVMF_CommonMsg), mrg_archive({text_block({{3, "x"}, {7, "c"}})}));
    put_bytes(at(E.EVMF_MapMsgBuf), mrg_archive({text_block({{7, "m"}, {9, "n"}}, 1)}));
    put_bytes(at(E.EVMF_NpcMsgBuf), mrg_archive({text_block({{12, "q"}}, 4)}));
    u32 out = TEST_DATA;
    struct Case {
        u32 number;
        const Off* archive;  // nullptr: none
    };
    for (Case k : {Case{7, &E.EVMF_CommonMsg}, Case{9, &E.EVMF_MapMsgBuf}, Case{12, &E.EVMF_NpcMsgBuf},
                   Case{0x10007, &E.EVMF_CommonMsg}, Case{8, nullptr}}) {
        wr32(c, out, 0xDEAD);
        u32 a = (u32)run(E.EVMF_SearchMsgFile, {k.number, out});
        EXPECT_EQ(a, k.archive ? at(*k.archive) : 0u) << k.number;
        EXPECT_EQ(rd32(c, out), k.archive ? at(*k.archive) + 16 : 0xDEADu) << k.number;
    }
    wr32(c, at(E.EVMF_CommonMsg), 0);  // an archive without its magic is skipped
    EXPECT_EQ((u32)run(E.EVMF_SearchMsgFile, {7, 0}), at(E.EVMF_MapMsgBuf));
}

TEST_F(EvmfFilesTest, TheMapMenuGetsTheTextBlocksOfBothFiles) {
    put_bytes(at(E.EVMF_MapMsgBuf), mrg_archive({text_block({{1, "a"}})}));
    put_bytes(at(E.EVMF_NpcMsgBuf), mrg_archive({text_block({{2, "b"}}), Bytes{0}}));
    u32 out = TEST_DATA;
    EXPECT_EQ((u32)run(E.EVMF_GetMsgAddr, {out}), at(E.EVMF_NpcMsgBuf) + 20);
    EXPECT_EQ(rd32(c, out), at(E.EVMF_MapMsgBuf) + 16);
    wr32(c, at(E.EVMF_NpcMsgBuf), 0);  // not loaded
    EXPECT_EQ(run(E.EVMF_GetMsgAddr, {0}), 0);
}

TEST_F(EvmfFilesTest, TheStartRecordsTheFilesAndQueuesTheirReads) {
    s32 read = 3;
    fake(addr_of::_DISC_RegistReadFile, [&read](EeCtx* c) { ret(c, read); });
    u32 req = at(E.EVMF_ReadReq), files = at(E.EVMF_FileNo);
    for (u32 i = 0; i < 8; i++) wr32(c, at(E.EVMF_InsVal) + 4 * i, 100 + i);
    // A message and a swap left running by the map before.
    st<s16>(c, at(E.EVMF_MsgState), 1);
    st<s16>(c, at(E.EVMF_SwapState), 1);
    st<s32>(c, at(E.EVMF_WndNo), 1);

    // No map file: nothing read, the windows start and the values and the
    // event window's message and swap states clear.
    EXPECT_EQ(run(E.EVMF_InitMsg, {(u32)-1}), 1);
    EXPECT_EQ(ld<s32>(c, at(E.EVMF_WndNo)), 0);
    EXPECT_EQ(ld<s16>(c, at(E.EVMF_MsgState)), 0);
    EXPECT_EQ(ld<s16>(c, at(E.EVMF_SwapState)), 0);
    EXPECT_EQ(ld<s16>(c, req), -1);
    EXPECT_EQ(ld<s16>(c, files), -1);
    EXPECT_EQ(to(E.msf_init).size(), 1u);
    EXPECT_EQ(rd32(c, at(E.EVMF_InsVal) + 28), 0u);
    EXPECT_TRUE(calls_to(addr_of::_DISC_RegistReadFile).empty());

    // A refused read changes nothing more.
    read = -1;
    wr32(c, at(E.EVMF_InsVal), 5);
    EXPECT_EQ(run(E.EVMF_InitMsg, {0x10021}), 0);
    EXPECT_EQ(to(E.msf_init).size(), 1u);
    EXPECT_EQ(rd32(c, at(E.EVMF_InsVal)), 5u);
    read = 3;
    EXPECT_EQ(run(E.EVMF_InitMsg, {0x21}), 1);
    auto reads = calls_to(addr_of::_DISC_RegistReadFile);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].a[0], 0x21u);  // the file number as 16 bits
    EXPECT_EQ(reads[1].a[1], 4u);
    EXPECT_EQ((u32)reads[1].a[2], at(E.EVMF_MapMsgBuf));
    EXPECT_EQ(ld<s16>(c, req), 3);
    EXPECT_EQ(ld<s16>(c, req + 2), -1);

    // The NPC file.
    EXPECT_EQ(run(E.EVMF_InitNpcMsg, {(u32)-1}), 1);
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile).size(), 2u);
    read = -2;
    EXPECT_EQ(run(E.EVMF_InitNpcMsg, {40}), 0);
    read = 6;
    EXPECT_EQ(run(E.EVMF_InitNpcMsg, {40}), 1);
    EXPECT_EQ((u32)calls_to(addr_of::_DISC_RegistReadFile).back().a[2], at(E.EVMF_NpcMsgBuf));
    EXPECT_EQ(ld<s16>(c, req + 2), 6);
    EXPECT_EQ(ld<s16>(c, files + 2), 40);
}

TEST_F(EvmfFilesTest, ASwapTakesTheOldTextsOutReadsAndAddsTheNew) {
    s32 read = -1, done = 0;
    fake(addr_of::_DISC_RegistReadFile, [&read](EeCtx* c) { ret(c, read); });
    fake(addr_of::DISC_ReadEndChk, [&done](EeCtx* c) { ret(c, done); });
    u32 npc = at(E.EVMF_NpcMsgBuf);
    put_bytes(npc, mrg_archive({text_block({{1, "a"}})}));

    EXPECT_EQ(run(E.EVMF_ResetMsg, {(u32)-1, 1}), 0);  // no file: the texts stay
    EXPECT_TRUE(to(E.add).empty());
    // A refused read: busy, and the next call removes and queues again.
    EXPECT_EQ(run(E.EVMF_ResetMsg, {9, 1}), 1);
    read = 2;
    EXPECT_EQ(run(E.EVMF_ResetMsg, {9, 1}), 1);
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile).size(), 2u);
    EXPECT_EQ(run(E.EVMF_ResetMsg, {9, 1}), 1);  // reading
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile).size(), 2u);
    EXPECT_EQ((s32)calls_to(addr_of::DISC_ReadEndChk).back().a[0], 2);
    done = 1;
    EXPECT_EQ(run(E.EVMF_ResetMsg, {9, 1}), 0);
    auto adds = to(E.add);
    ASSERT_EQ(adds.size(), 3u);
    for (u32 i = 0; i < 3; i++) {
        EXPECT_EQ((u32)adds[i].a[1], npc + 16);
        EXPECT_EQ(adds[i].a[2], i == 2 ? 1u : 0u);  // out, out, in
    }
    EXPECT_EQ((u32)calls_to(addr_of::_DISC_RegistReadFile).back().a[2], npc);
    // which 0 swaps the map file.
    read = 1;
    EXPECT_EQ(run(E.EVMF_ResetMsg, {9, 0}), 1);
    EXPECT_EQ((u32)calls_to(addr_of::_DISC_RegistReadFile).back().a[2], at(E.EVMF_MapMsgBuf));
}

}  // namespace
