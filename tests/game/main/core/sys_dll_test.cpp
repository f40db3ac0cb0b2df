// The overlay manager against fakes of the disc layer, the block memory and
// the SN loader (the overlay heap is the real one): a request's way through
// the passes to its link and back to the free list, the busy read queue,
// deletions in each state, release and request in one frame, the image in
// block memory, and every misuse stop.
#include "tests/game/main/core/core_calls_fixture.h"
// (after the fixture)
#include "game/main/core/sys_dll.h"

namespace {

using D = SYS_DllRec;
// Shared by rgst, del and ready: each writes its numbers here just before its call, so a list from
// an earlier call does not survive the next one.
constexpr u32 LIST = 0x00200000;  // the guest list of numbers
// FILE_A has a bit above the low 16, so a full number and a cut one can be told apart: the size
// lookup must see 0x10005 and the disc read 5. FILE_B reads the same either way.
constexpr u32 FILE_A = 0x10005, FILE_B = 7;

class SysDllTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // Forwarded calls run the real heap functions and are still recorded, so tests can both
        // count allocations and check real addresses.
        for (const char* n : {"SYS_InitDLL", "SYS_AllocDLLBuf", "SYS_FreeDLLBuf"}) forward(n);
        answer("SYS_GetDLLFileSize", 0x1000);
        answer("DISC_GetFifoId", 0x1234);
        answer("FIFO_GetHandle", 42);
        call(c, 0, main_calls.SYS_InitDLL);
        // Drops what the initialisation recorded, since tests index the first call of a name or
        // expect an empty log.
        calls.clear();
    }
    void rgst(std::initializer_list<u32> numbers, u8 mode = DLL_IN_HEAP) {
        put_words(LIST, numbers);
        call(c, 0, SYS_RgstDLL, LIST, (u32)numbers.size(), (u32)mode);
    }
    void del(std::initializer_list<u32> numbers) {
        put_words(LIST, numbers);
        call(c, 0, SYS_DelDLL, LIST, (u32)numbers.size());
    }
    u32 ready(std::initializer_list<u32> numbers) {
        put_words(LIST, numbers);
        return call<u32>(c, 0, SYS_IsReadyDLL, LIST, (u32)numbers.size());
    }
    void pass() { call(c, 0, SYS_DLLMain); }
    // The request list's file numbers in order.
    std::vector<u32> listed() {
        std::vector<u32> out;
        // The size bound ends the walk on a circular list: it then returns SYS_DLL_RECS + 1
        // numbers, which fails the comparison instead of hanging the test.
        for (u32 r = SYS_DllUseTop.get(c); r && out.size() <= SYS_DLL_RECS; r = D::next.get(c, r))
            out.push_back(D::fileNo.get(c, r));
        return out;
    }
    // Gives the guest address of the first record with this number, or 0 when the number is not
    // listed; a record keeps its address from request to release.
    u32 rec_of(u32 number) {
        for (u32 r = SYS_DllUseTop.get(c); r; r = D::next.get(c, r))
            if (D::fileNo.get(c, r) == number) return r;
        return 0;
    }
    u32 free_count() {
        u32 n = 0;
        // Bounded like listed(): a circular free list counts to SYS_DLL_RECS + 1 and so cannot
        // pass for a full one.
        for (u32 r = SYS_DllFreeTop.get(c); r && n <= SYS_DLL_RECS; r = D::next.get(c, r)) n++;
        return n;
    }
    // Returns the stop that f throws. Other exceptions pass through, and without a stop the test
    // is marked failed but goes on with an empty GameStop, so check that values is not empty
    // before indexing it.
    template <class F>
    GameStop stop_of(F f) {
        try {
            f();
        } catch (const GameStop& s) {
            return s;
        }
        ADD_FAILURE() << "no stop";
        return {};
    }
};

TEST_F(SysDllTest, RequestReadLinkThenDeleteFreesEverything) {
    answer("_DISC_RegistReadFile", 3);
    rgst({FILE_A});
    u32 rec = rec_of(FILE_A);
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(D::stat.get(c, rec), DLL_WAIT);
    EXPECT_EQ(ready({FILE_A}), 0u);

    pass();  // the read is queued into a new heap buffer
    u32 addr = D::addr.get(c, rec);
    // The first buffer of an empty heap starts 128 bytes above SYS_DllBuf.
    EXPECT_EQ(addr, SYS_DllBuf + 128);
    auto reads = calls_of("_DISC_RegistReadFile");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].a[0], FILE_A & 0xFFFF);  // the disc layer takes the low 16 bits
    EXPECT_EQ(reads[0].a[1], 4u);
    EXPECT_EQ((u32)reads[0].a[2], addr);
    EXPECT_EQ(calls_of("SYS_GetDLLFileSize")[0].a[0], FILE_A);
    EXPECT_EQ(D::stat.get(c, rec), DLL_READ);
    EXPECT_EQ(D::readId.get(c, rec), 3);

    pass();  // still reading: no link
    EXPECT_EQ(calls_of("snDllLoaded").size(), 0u);
    answer("DISC_ReadEndChk", 1);
    pass();
    auto links = calls_of("snDllLoaded");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ((u32)links[0].a[0], addr);
    EXPECT_EQ(links[0].a[1], 0u);
    EXPECT_EQ(D::stat.get(c, rec), DLL_LINK);
    EXPECT_EQ(ready({FILE_A}), 1u);
    EXPECT_EQ(ready({}), 1u);

    calls.clear();
    del({FILE_A});
    EXPECT_EQ(calls.size(), 0u) << "a release only marks";
    pass();
    // The unload must come first, because the linked image still lies in the buffer that is then
    // freed.
    EXPECT_EQ(names(), (std::vector<std::string>{"snDllUnload", "SYS_FreeDLLBuf"}));
    EXPECT_EQ((u32)calls_of("snDllUnload")[0].a[0], addr);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(SYS_DllFreeTop.get(c), rec) << "back on the head of the free list";
    EXPECT_EQ(free_count(), SYS_DLL_RECS);
    // The buffer is free again: the next allocation gets it.
    EXPECT_EQ(call<u32>(c, 0, main_calls.SYS_AllocDLLBuf, 0x1000u), addr);
}

TEST_F(SysDllTest, ABusyReadQueueKeepsTheRecordWaitingAndItsBuffer) {
    answer("_DISC_RegistReadFile", -1);
    rgst({FILE_B});
    pass();
    pass();
    u32 rec = rec_of(FILE_B);
    EXPECT_EQ(D::stat.get(c, rec), DLL_WAIT);
    // One attempt for each pass: -1 means try again later, and the record stays in DLL_WAIT.
    EXPECT_EQ(calls_of("_DISC_RegistReadFile").size(), 2u);
    EXPECT_EQ(calls_of("SYS_AllocDLLBuf").size(), 1u) << "the buffer is allocated once and used again";
    // 0 is a valid read id, so only negative answers may count as not queued.
    answer("_DISC_RegistReadFile", 0);
    pass();
    EXPECT_EQ(D::stat.get(c, rec), DLL_READ);
    EXPECT_EQ(calls_of("SYS_AllocDLLBuf").size(), 1u);
}

TEST_F(SysDllTest, DeletingDuringTheReadCancelsOnlyAPendingOne) {
    struct Case {
        // What DISC_ReadEndChk answers in the deleting pass: 0 is still reading and 1 is finished.
        // With 1 there is nothing left to cancel, and -2 is cancelled like a pending read.
        s32 end_check;
        bool cancels;
    } cases[] = {{0, true}, {-2, true}, {1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.end_check);
        answer("_DISC_RegistReadFile", 5);
        rgst({FILE_B});
        pass();
        u32 addr = D::addr.get(c, rec_of(FILE_B));
        // Set after the first pass, which only queues the read; the deleting pass is the one that
        // asks.
        answer("DISC_ReadEndChk", k.end_check);
        del({FILE_B});
        calls.clear();
        pass();
        // No snDllLoaded or snDllUnload is expected even when the read has finished: an image
        // marked for deletion is dropped without being linked first.
        std::vector<std::string> want = {"DISC_ReadEndChk"};
        if (k.cancels) want.push_back("DISC_ReadCancel");
        want.push_back("SYS_FreeDLLBuf");
        EXPECT_EQ(names(), want);
        if (k.cancels) {
            EXPECT_EQ((s32)calls_of("DISC_ReadCancel")[0].a[0], 5);
        }
        EXPECT_EQ((u32)calls_of("SYS_FreeDLLBuf")[0].a[0], addr);
        EXPECT_TRUE(listed().empty());
        EXPECT_EQ(free_count(), SYS_DLL_RECS);
    }
}

TEST_F(SysDllTest, ReleaseAndRequestInOneFrameKeepsTheOverlayAndMovesItToTheTail) {
    answer("_DISC_RegistReadFile", 0);
    answer("DISC_ReadEndChk", 1);
    rgst({FILE_A, FILE_B, 9});
    pass();
    // A record moves one state in a pass: the first pass queues the three reads, this one finds
    // them finished and links them.
    pass();
    ASSERT_EQ(D::stat.get(c, rec_of(FILE_A)), DLL_LINK);
    del({FILE_A});
    rgst({FILE_A});
    // The move to the tail happens inside the request itself, before any pass runs.
    EXPECT_EQ(listed(), (std::vector<u32>{FILE_B, 9, FILE_A}));
    calls.clear();
    pass();
    EXPECT_EQ(calls_of("snDllUnload").size(), 0u);
    EXPECT_EQ(D::stat.get(c, rec_of(FILE_A)), DLL_LINK);
    EXPECT_EQ(D::delFlag.get(c, rec_of(FILE_A)), 0u);
    // The tail record requested again stays where it is.
    del({FILE_A});
    rgst({FILE_A});
    EXPECT_EQ(listed(), (std::vector<u32>{FILE_B, 9, FILE_A}));
    // A deletion in the middle keeps the order of the rest.
    del({9});
    pass();
    EXPECT_EQ(listed(), (std::vector<u32>{FILE_B, FILE_A}));
}

TEST_F(SysDllTest, AnImageInBlockMemoryIsLockedLinkedAtTheBlockAndReleased) {
    answer("_DISC_RegistReadFile", 2);
    answer("DISC_ReadEndChk", 1);
    answer("FIFO_GetAddress", 0x900000);
    rgst({FILE_B}, DLL_IN_FIFO);
    pass();
    // With no heap buffer to read into, the destination passed is 0xFFFFFFFF.
    EXPECT_EQ((u32)calls_of("_DISC_RegistReadFile")[0].a[2], 0xFFFFFFFFu);
    EXPECT_EQ(calls_of("SYS_AllocDLLBuf").size(), 0u);
    calls.clear();
    pass();
    // The file number gives the id 0x1234, which gives handle 42. The block is locked before its
    // address is taken and stays locked until the overlay is unloaded.
    EXPECT_EQ(names(), (std::vector<std::string>{"DISC_ReadEndChk", "DISC_GetFifoId", "FIFO_GetHandle",
                                                 "FIFO_LockMemory", "FIFO_GetAddress", "snDllLoaded"}));
    EXPECT_EQ(calls_of("DISC_GetFifoId")[0].a[0], FILE_B);
    EXPECT_EQ(calls_of("FIFO_GetHandle")[0].a[0], 0x1234u);
    EXPECT_EQ(calls_of("FIFO_LockMemory")[0].a[0], 42u);
    EXPECT_EQ((u32)calls_of("snDllLoaded")[0].a[0], 0x900000u);
    del({FILE_B});
    calls.clear();
    pass();
    // The id and handle are looked up again, but FIFO_GetAddress is not, so the address to unload
    // must come from what was kept at the link.
    EXPECT_EQ(names(), (std::vector<std::string>{"snDllUnload", "DISC_GetFifoId", "FIFO_GetHandle",
                                                 "FIFO_UnLockMemory", "FIFO_OpenMemory", "FIFO_FreeMemory"}));
    EXPECT_EQ((u32)calls_of("snDllUnload")[0].a[0], 0x900000u);
}

TEST_F(SysDllTest, EndUnloadsEveryOverlayInOnePass) {
    call(c, 0, SYS_EndDLL);  // an empty list: an empty pass
    EXPECT_TRUE(calls.empty());
    answer("_DISC_RegistReadFile", 0);
    rgst({1, 2, 3});
    pass();                               // all three reading
    // The reads now count as finished, so an ordinary pass would link these overlays; SYS_EndDLL
    // must free them without doing so.
    answer("DISC_ReadEndChk", 1);
    // Already marked when SYS_EndDLL runs, which must accept that although a second SYS_DelDLL
    // would stop.
    del({3});
    rgst({4});                            // a fourth one that never got going
    call(c, 0, SYS_EndDLL);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(free_count(), SYS_DLL_RECS);
    // Three, not four: number 4 was requested after the pass and never got a buffer.
    EXPECT_EQ(calls_of("SYS_FreeDLLBuf").size(), 3u);
    EXPECT_EQ(calls_of("snDllLoaded").size(), 0u);
}

TEST_F(SysDllTest, MisuseStopsWithTheImagesMessage) {
    answer("_DISC_RegistReadFile", 0);
    struct Case {
        const char* what;
        std::function<void()> run;
        // The message's guest address and the first value reported with it. For the 33rd request
        // that is 100 + 32 = 132; for readiness of {6, 8} it is 6, the one not listed; a loader
        // answer of -3 appears as 0xFFFFFFFD.
        u32 msg, value;
    } cases[] = {
        {"request of a listed number", [&] { rgst({8}); rgst({8}); }, 0x3B34D0, 8},
        {"a 33rd request", [&] { for (u32 i = 0; i < 33; i++) rgst({100 + i}); }, 0x3B34F8, 132},
        {"a release twice", [&] { rgst({8}); del({8}); del({8}); }, 0x3B3520, 8},
        {"a release of a number never requested", [&] { rgst({8}); del({9}); }, 0x3B3548, 9},
        {"readiness of an empty list", [&] { ready({5}); }, 0x3B3568, 5},
        {"readiness of a number not requested", [&] { rgst({8}); ready({6, 8}); }, 0x3B3568, 6},
        {"no room in the overlay heap", [&] { answer("SYS_GetDLLFileSize", 0x300000); rgst({8}); pass(); },
         0x3B3590, 8},
        {"the loader refuses the image",
         [&] { answer("DISC_ReadEndChk", 1); answer("snDllLoaded", -3); rgst({8}); pass(); pass(); }, 0x3B35B8,
         0xFFFFFFFD},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A stop leaves its records listed, so each case begins with fresh lists; the answers
        // below are reset because some cases change them.
        call(c, 0, main_calls.SYS_InitDLL);
        answer("SYS_GetDLLFileSize", 0x1000);
        answer("DISC_ReadEndChk", 0);
        answer("snDllLoaded", 0);
        GameStop s = stop_of(k.run);
        EXPECT_EQ(s.msg, k.msg);
        ASSERT_FALSE(s.values.empty());
        EXPECT_EQ(s.values[0], k.value);
    }
    // Count 0 or less: nothing happens, and readiness answers 1.
    call(c, 0, main_calls.SYS_InitDLL);
    call(c, 0, SYS_RgstDLL, LIST, 0u, 0u);
    // The count is taken as signed: read as unsigned, 0xFFFFFFFF would walk far past the list.
    call(c, 0, SYS_RgstDLL, LIST, (u32)-1, 0u);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(call<u32>(c, 0, SYS_IsReadyDLL, LIST, (u32)-1), 1u);
}

TEST_F(SysDllTest, AReadTheQueueRefusesStopsInsteadOfPollingForEver) {
    // Unlike -1, which leaves the record waiting for the next pass, -2 is final.
    answer("_DISC_RegistReadFile", -2);
    rgst({FILE_B});
    ::testing::internal::CaptureStderr();
    GameStop s = stop_of([&] { pass(); });
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the read queue refused overlay file 7"), std::string::npos) << log;
    EXPECT_EQ(s.values, (std::vector<u32>{FILE_B, 0xFFFFFFFEu}));
}

TEST_F(SysDllTest, ABrokenRequestListStops) {
    rgst({1});
    // A non-zero link does not end the walk, so the pass has to check the address before using it
    // as a record.
    D::next.set(c, SYS_DllUseTop.get(c), 0x1234);  // points out of the records
    ::testing::internal::CaptureStderr();
    stop_of([&] { pass(); });
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the overlay request list is broken (at 00001234)"), std::string::npos) << log;
}

}  // namespace
