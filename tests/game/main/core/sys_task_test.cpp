// SYS_ tasks: the task list's order and passes, and the task heap's ring,
// split rule and compaction, with the structure checked after every
// operation and at the start of every task call.
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>

#include "support/game/game_fixture.h"
#include "support/tools/stderr_capture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/sys_task.h"

namespace {

using R = SYS_TaskRec;
using B = SYS_TaskHeapBlock;
constexpr u32 SENTINEL = SYS_TaskHeapTop;
constexpr u32 FUNC0 = 0x1C00000;  // the test tasks' guest addresses: FUNC0 + 8 * k

class TaskTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        call(c, 0, SYS_InitTask);
        check();
    }

    u32 rgst(u32 func, u32 size, u32 prio) {
        u32 rec = call<u32>(c, 0, SYS_RgstTask, func, size, prio);
        check();
        return rec;
    }
    void del(u32 rec) {
        call(c, 0, SYS_DelTask, rec);
        check();
    }
    void exec() {
        call(c, 0, SYS_TaskExec);
        check(true);
    }

    // A task at FUNC0 + 8k: checks the packed heap, logs its run, then does
    // `body`.
    u32 task(int k, std::function<void(u32 rec)> body = {}) {
        u32 addr = FUNC0 + 8u * (u32)k;
        fake(addr, [this, k, body](EeCtx* cc) {
            u32 rec = arg(cc, 0);
            check(true);
            ran.push_back(k);
            if (body) body(rec);
        });
        return addr;
    }
    std::vector<int> ran;

    // The structure: the ring, the sizes, the lists, the owners; `packed`
    // adds what holds after every task call.
    void check(bool packed = false) {
        SCOPED_TRACE("task structure");
        // Ring: sentinel, blocks in rising address order, back to the sentinel.
        ASSERT_EQ(rd32(c, SENTINEL + 8), 0xFFFFFFFFu);
        ASSERT_EQ(rd32(c, SENTINEL + 12), 16u);
        u32 at = SYS_TaskHeap, prev = SENTINEL, total = 0;
        bool prev_free = false, seen_free = false;
        std::map<u32, u32> owned;  // record -> block
        ASSERT_EQ(B::next.get(c, SENTINEL), SYS_TaskHeap);
        for (int n = 0; at != SENTINEL; n++) {
            ASSERT_LT(n, 600);
            ASSERT_EQ(at, SYS_TaskHeap + total);
            ASSERT_EQ(B::prev.get(c, at), prev);
            u32 size = B::size.get(c, at), owner = B::owner.get(c, at);
            ASSERT_GE(size, 16u);
            ASSERT_EQ(size % 4, 0u);
            bool is_free = owner == 0;
            ASSERT_FALSE(is_free && prev_free) << "two free neighbours at " << std::hex << at;
            if (packed) {
                ASSERT_FALSE(seen_free) << "a block after the free one at " << std::hex << at;
            }
            if (!is_free) {
                ASSERT_TRUE(owned.emplace(owner, at).second) << "a record owns two blocks";
                if (packed) {
                    ASSERT_EQ(R::work.get(c, owner), at + 16);
                }
            }
            seen_free |= is_free;
            prev_free = is_free;
            total += size;
            prev = at;
            at = B::next.get(c, at);
        }
        ASSERT_EQ(B::prev.get(c, SENTINEL), prev);
        ASSERT_EQ(total, SYS_TASK_HEAP_SIZE);
        // Lists: active sorted by descending priority; active and free cover
        // the pool once each; every active record owns one block, and only they.
        std::map<u32, int> on;
        u16 last_prio = 0xFFFF;
        for (u32 r = SYS_TaskUseTop.get(c); r; r = R::next.get(c, r)) {
            ASSERT_TRUE(on.emplace(r, 1).second);
            ASSERT_NE(R::func.get(c, r), 0u);
            ASSERT_LE(R::prio.get(c, r), last_prio);
            last_prio = R::prio.get(c, r);
            ASSERT_EQ(owned.count(r), 1u) << "active record without a block";
            ASSERT_EQ(R::work.get(c, r), owned[r] + 16) << "work is not its block + 16";
        }
        for (u32 r = SYS_TaskFreeTop.get(c); r; r = R::next.get(c, r)) {
            ASSERT_TRUE(on.emplace(r, 0).second);
            ASSERT_EQ(R::func.get(c, r), 0u);
        }
        ASSERT_EQ(on.size(), SYS_TASK_RECS);
        for (auto [r, b] : owned) ASSERT_EQ(on[r], 1) << "a block owned by a free record";
        for (auto [r, s] : on) {
            ASSERT_GE(r, SYS_TaskRecPool);
            ASSERT_LT(r, SYS_TaskRecPool + 16 * SYS_TASK_RECS);
            ASSERT_EQ((r - SYS_TaskRecPool) % 16, 0u);
        }
    }

    u32 block_size(u32 rec) { return B::size.get(c, R::work.get(c, rec) - 16); }
};

TEST_F(TaskTest, InitPutsEveryRecordOnTheFreeListInOrder) {
    u32 r = SYS_TaskFreeTop.get(c);
    for (u32 i = 0; i < SYS_TASK_RECS; i++, r = R::next.get(c, r)) EXPECT_EQ(r, SYS_TaskRecPool + 16 * i);
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(SYS_TaskUseTop.get(c), 0u);
    EXPECT_EQ(B::size.get(c, SYS_TaskHeap), 8192u);
    EXPECT_EQ(B::owner.get(c, SYS_TaskHeap), 0u);
    // A second init forgets every task at once.
    rgst(task(0), 40, 3);
    call(c, 0, SYS_InitTask);
    check();
    EXPECT_EQ(SYS_TaskUseTop.get(c), 0u);
    exec();
    EXPECT_TRUE(ran.empty());
}

TEST_F(TaskTest, RunsByPriorityNewestFirstAmongEquals) {
    u32 a = rgst(task(1), 8, 10);
    rgst(task(2), 8, 10);
    rgst(task(3), 8, 255);
    rgst(task(4), 8, 0);
    rgst(task(5), 8, 10);
    EXPECT_EQ(R::stat.get(c, a), TASK_NEW);
    EXPECT_EQ(SYS_TaskRgstFlag.get(c), 1u);
    exec();
    EXPECT_EQ(ran, (std::vector<int>{3, 5, 2, 1, 4}));
    EXPECT_EQ(R::stat.get(c, a), TASK_DONE);
    EXPECT_EQ(SYS_TaskRgstFlag.get(c), 0u);
    ran.clear();
    exec();  // every frame again
    EXPECT_EQ(ran, (std::vector<int>{3, 5, 2, 1, 4}));
    EXPECT_EQ(calls_to(FUNC0 + 8).back().a[0], sext32(a));
    // A priority is taken as u16: 0x10005 is 5.
    u32 r = rgst(task(6), 8, 0x10005);
    EXPECT_EQ(R::prio.get(c, r), 5u);
}

TEST_F(TaskTest, TaskRegisteredMidPassRunsLaterInTheSameFrame) {
    u32 t9 = task(9);
    u32 t8 = task(8, [&](u32) { rgst(t9, 4, 50); });  // the new one's own registration: a further pass
    u32 t7 = task(7, [&](u32) { rgst(t8, 4, 200); });  // higher priority than its registrar
    rgst(task(1), 4, 100);
    rgst(t7, 4, 60);
    rgst(task(2), 4, 20);
    exec();
    EXPECT_EQ(ran, (std::vector<int>{1, 7, 2, 8, 9}));
    ran.clear();
    exec();  // 8 and 9 register again each frame
    // Frame 2: 8 (registers a 9), 1, 7 (registers an 8), 9, 2; then the new
    // 8 (newest first among equal priorities: before the old one's place) and
    // the new 9; then the 9 that the new 8 registered.
    EXPECT_EQ(ran, (std::vector<int>{8, 1, 7, 9, 2, 8, 9, 9}));
}

TEST_F(TaskTest, DeletedTaskIsSkippedAndItsRecordReusedInTheFollowUpPass) {
    u32 victim = 0;
    u32 t3 = task(3);
    rgst(task(1, [&](u32) {
             del(victim);
             EXPECT_EQ(SYS_TaskFreeTop.get(c), victim);  // the front of the free list
             EXPECT_EQ(rgst(t3, 4, 1), victim);
         }),
         4, 100);
    victim = rgst(task(2), 4, 50);
    exec();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST_F(TaskTest, SelfDeleteAndRegisterGivesANewRecordAndTheFreedArea) {
    u32 old_work = 0, new_rec = 0;
    u32 t5 = task(5);
    u32 self = 0;
    self = rgst(task(4, [&](u32 rec) {
                    old_work = R::work.get(c, rec);
                    del(rec);
                    new_rec = rgst(t5, 32, 9);
                    EXPECT_EQ(new_rec, rec);
                    EXPECT_EQ(R::work.get(c, new_rec), old_work);  // first fit takes the freed block
                }),
                32, 9);
    rgst(task(6), 8, 1);
    exec();
    EXPECT_EQ(ran, (std::vector<int>{4, 6, 5}));
    EXPECT_EQ(R::func.get(c, self), t5);
    EXPECT_EQ(R::stat.get(c, self), TASK_DONE);  // set by its own run in the follow-up pass
    // Right after its self-deleting call the record is left TASK_NEW: a
    // later task of the same pass sees it so.
    ran.clear();
    call(c, 0, SYS_InitTask);
    u32 t11 = task(11);
    u32 r = rgst(task(9, [&](u32 rec) {
                     del(rec);
                     rgst(t11, 8, 0);
                 }),
                 8, 2);
    u16 seen = 0xFFFF;
    rgst(task(10, [&](u32) { seen = R::stat.get(c, r); }), 8, 0);
    exec();
    EXPECT_EQ(seen, TASK_NEW);
    EXPECT_EQ(ran, (std::vector<int>{9, 10, 11}));
}

TEST_F(TaskTest, BlockSizesAndTheSplitRule) {
    EXPECT_EQ(block_size(rgst(task(0), 0, 1)), 16u);
    EXPECT_EQ(block_size(rgst(task(1), 5, 1)), 24u);
    EXPECT_EQ(block_size(rgst(task(2), 8, 1)), 24u);
    // A free block of 64 bytes at the bottom, then a request with 0..24
    // spare bytes: 16 to 19 spare are handed out whole, 20 or more split.
    struct Case { u32 size; u32 block; };
    const Case cases[] = {{48, 64}, {44, 64}, {32, 64}, {31, 64}, {28, 44}, {24, 40}, {0, 16}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size);
        call(c, 0, SYS_InitTask);
        u32 hole = rgst(task(3), 48, 1);  // 64-byte block at the bottom
        rgst(task(4), 0, 1);
        del(hole);
        u32 r = rgst(task(5), k.size, 1);
        EXPECT_EQ(R::work.get(c, r), SYS_TaskHeap + 16);
        EXPECT_EQ(block_size(r), k.block);
    }
}

TEST_F(TaskTest, RegistrationsStopTheGameWhenRecordsOrHeapRunOut) {
    for (u32 i = 0; i < SYS_TASK_RECS; i++) rgst(task(0), 0, i);
    try {
        call(c, 0, SYS_RgstTask, FUNC0, 0u, 1u);
        FAIL() << "the 47th registration returned";
    } catch (const GameStop& s) {
        EXPECT_EQ(s.msg, 0x3B3B20u);
    }
    call(c, 0, SYS_InitTask);
    rgst(task(0), 8192 - 16 - 16 - 4, 1);
    for (u32 size : {8u, 0xFFFFFFF0u, 8193u}) {
        try {
            call(c, 0, SYS_RgstTask, FUNC0, size, 1u);
            FAIL() << "registration without heap returned";
        } catch (const GameStop& s) {
            EXPECT_EQ(s.msg, 0x3B3B40u);
            EXPECT_EQ(s.values, (std::vector<u32>{size, 0, 0, 0}));
        }
    }
    // A rest of exactly the size needed fits; 16 spare bytes are not split off.
    call(c, 0, SYS_InitTask);
    rgst(task(0), 8192 - 16 - 36, 1);
    EXPECT_EQ(block_size(rgst(task(1), 20, 1)), 36u);
    call(c, 0, SYS_InitTask);
    EXPECT_EQ(block_size(rgst(task(0), 8192 - 32, 1)), 8192u);
}

TEST_F(TaskTest, DeletingARecordThatIsNotActiveStopsClearly) {
    u32 r = rgst(task(0), 8, 1);
    del(r);
    for (u32 rec : {r, SYS_TaskRecPool + 16 * 5, 0u}) {
        StderrCapture cap;
        try {
            call(c, 0, SYS_DelTask, rec);
            FAIL() << "SYS_DelTask of an inactive record returned";
        } catch (const GameStop& s) {
            EXPECT_EQ(s.values, (std::vector<u32>{rec}));
        }
        std::string err = cap.text();
        EXPECT_NE(err.find("is not an active task"), std::string::npos) << err;
        check();
    }
}

TEST_F(TaskTest, ABrokenActiveListStopsTheFollowUpPass) {
    // A task that loops its own record onto itself and asks for another pass:
    // the walk for the new records must stop instead of going round for ever.
    rgst(task(0, [this](u32 rec) {
             R::next.set(c, rec, rec);
             SYS_TaskRgstFlag.set(c, 1);
         }),
         8, 1);
    StderrCapture cap;
    try {
        call(c, 0, SYS_TaskExec);
        FAIL() << "SYS_TaskExec returned over a looped list";
    } catch (const GameStop&) {
    }
    std::string err = cap.text();
    EXPECT_NE(err.find("the active task list is broken"), std::string::npos) << err;
}

// Random frames of tasks that register, delete (others and themselves) and
// fill their work areas; the areas' contents must survive every move.
TEST_F(TaskTest, RandomFramesKeepTheHeapPackedAndTheContents) {
    std::mt19937 rng(12345);
    std::map<u32, std::pair<u32, u32>> fill;  // record -> (size, pattern seed)
    auto verify = [&](u32 rec) {
        auto it = fill.find(rec);
        ASSERT_NE(it, fill.end());
        u32 w = R::work.get(c, rec);
        for (u32 i = 0; i < it->second.first; i++)
            ASSERT_EQ(rd8(c, w + i), (u8)(it->second.second + i)) << "record " << std::hex << rec << " byte " << i;
    };
    auto fill_new = [&](u32 rec, u32 size) {
        u32 seed = rng();
        fill[rec] = {size, seed};
        u32 w = R::work.get(c, rec);
        for (u32 i = 0; i < size; i++) wr8(c, w + i, (u8)(seed + i));
    };
    auto active = [&]() {
        std::vector<u32> v;
        for (u32 r = SYS_TaskUseTop.get(c); r; r = R::next.get(c, r)) v.push_back(r);
        return v;
    };
    auto largest_free = [&]() {
        u32 best = 0;
        for (u32 b = B::next.get(c, SENTINEL); b != SENTINEL; b = B::next.get(c, b))
            if (B::owner.get(c, b) == 0) best = std::max(best, B::size.get(c, b));
        return best;
    };
    u32 body = task(0, [&](u32 rec) {
        verify(rec);
        u32 what = rng() % 8;
        std::vector<u32> act = active();
        if (what == 0) {
            fill.erase(rec);
            del(rec);
        } else if (what <= 2 && act.size() > 1) {
            u32 victim = act[rng() % act.size()];
            fill.erase(victim);
            del(victim);
            if (victim == rec) return;
        }
        if (what >= 5 && act.size() < 40) {
            u32 size = rng() % 300;
            if (((size + 3) & ~3u) + 16 <= largest_free()) {
                u32 r = call<u32>(c, 0, SYS_RgstTask, FUNC0, size, rng() % 4);
                check();
                fill_new(r, size);
            }
        }
        if (fill.count(rec)) verify(rec);
    });
    for (int i = 0; i < 6; i++) {
        u32 size = rng() % 200;
        fill_new(rgst(body, size, rng() % 4), size);
    }
    for (int frame = 0; frame < 200; frame++) {
        exec();
        for (u32 r : active()) verify(r);
        if (active().empty()) fill_new(rgst(body, 40, 1), 40);
    }
}

}  // namespace
