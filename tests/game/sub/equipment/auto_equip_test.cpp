// The automatic equipment: the candidates it gathers, the order of the
// lists by the choice and the image's order table, the trial calls and the
// positions they block, first-fit placement on the window's grid model, a
// piece placed twice from two lists, and the sort's order of equal values
// against a model of its partition scheme.
#include <array>
#include <map>
#include <set>

#include "sobi_grid_fixture.h"

namespace {

using R = AutoSobiResult;
using Grid = std::vector<std::string>;

// Runs the automatic equipment inside the emulated game while the calls around it are answered by
// scripts, then compares the result records with what each rule should give. A test first fills
// the order table, the inventory and the sets of refusals, calls `run`, and reads `results`,
// `steps` and `trials`. The scripted choice of a piece really changes the window's records, so the
// placement that follows works on live grid data. The scripted open moves the handle to a second
// work area, and a test that runs twice must put the handle back itself.
class AutoEquipTest : public SobiGridFixture {
protected:
    // The second task and work lie apart from the fixture's own, so a write made after the window
    // opens again can be told from one made to the old window.
    static constexpr u32 TASK2 = 0x1C00800, WORK2 = 0x1C00900, RESULTS = 0x1C01800, LIST = 0x1C02000;
    static constexpr u8 SLOT = 2;
    // Copies already mounted are taken off the owned number: 2 owned and 2 used leave no
    // candidate.
    std::map<u16, s32> used;  // SUBGAMEN_SelectBusoGetBusoUseNum's answers (0 otherwise)
    std::set<u16> refused;    // SBMF_GlbQueryEquipment refuses these
    // The same item may be refused at one mounting position and accepted at another, hence the
    // pair as key.
    std::set<std::pair<u16, s32>> trial_refused;  // SBMF_GlbAddEquipment's trial refuses {item, position}
    struct Trial {
        u16 item;
        s32 pos;
        bool operator==(const Trial&) const = default;
    };
    // Refused trials are recorded too, so a test can see which pieces were passed over.
    std::vector<Trial> trials;
    std::vector<std::string> steps;  // the window calls, in order

    void SetUp() override {
        SobiGridFixture::SetUp();
        if (HasFatalFailure()) return;
        // Entries 0 and 1 are placeholders, since the choice decides which of lists 0 and 1 goes
        // there. No piece in these tests lands in list 5, so an entry of 5 leaves its result
        // empty.
        order({0, 0, 5, 5, 5, 5, 5, 5});
        answer(S.SUBGAMEN_SelectBusoGetBusoUseNum, 1, [this](EeCtx* c) {
            auto it = used.find(arg<u16>(c, 0));
            ret(c, it == used.end() ? 0 : it->second);
        });
        // -1 means the unit takes the piece; the 3 stands for just some other answer.
        answer(S.SBMF_GlbQueryEquipment, 1, [this](EeCtx* c) {
            EXPECT_EQ(arg<u8>(c, 0), SLOT);
            EXPECT_EQ(arg(c, 2), 0u);
            EXPECT_EQ(arg(c, 3), 0u);
            ret(c, refused.count(arg<u16>(c, 1)) ? 3 : -1);
        });
        answer(S.SBMF_GlbAddEquipment, 1, [this](EeCtx* c) {
            // Only the trial form: a parameter block with its entry byte preset.
            u16 item = arg<u16>(c, 1);
            s32 pos = arg<s32>(c, 4);
            EXPECT_EQ(arg<u8>(c, 0), SLOT);
            EXPECT_EQ(arg(c, 2) | arg(c, 3) | arg(c, 5) | arg(c, 7), 0u);
            EXPECT_NE(arg(c, 6), 0u);
            EXPECT_EQ(ld<u8>(c, arg(c, 6) + 1), 0xFF);
            EXPECT_EQ(arg<s32>(c, 8), 1);  // the ninth, on the stack
            // Overwriting the preset byte makes a caller that reuses the block without setting it
            // again fail the 0xFF check on its next trial.
            st<u8>(c, arg(c, 6) + 1, 3);   // the callee fills the block
            trials.push_back({item, pos});
            ret(c, trial_refused.count({item, pos}) ? 7 : -1);
        });
        // The choice of a piece as the editing operation makes it: the first
        // empty record takes it, held and not placed.
        answer(S.SUBGAMEN_SobiSetUpWinChangeSelectPiece, 1, [this](EeCtx* c) {
            u16 item = arg<u16>(c, 0);
            steps.push_back("select " + std::to_string(item));
            // When all records are taken the loop ends with nothing held, which is the case
            // AChoiceThatTakesNoRecordPlacesNothing relies on.
            for (u32 k = 0; k < P::COUNT; k++)
                if (P::item.get(c, W::piece(w, k)) == 0xFFFF) return hold(k, item);
        });
        answer(S.SUBGAMEN_SobiSetUpWinFreeHoldPiece, 1, [this](EeCtx* c) {
            steps.push_back("free");
            // The held index picks the record to clear, so this answer is only valid while a piece
            // is held. It has to be read before it is set to SOBI_NONE.
            u8 k = W::held.get(c, w);
            record(k, 0xFFFF, 255, 255, -1, 0xFFFF);
            W::held.set(c, w, SOBI_NONE);
        });
        answer(S.SUBGAMEN_SobiSetUpWinReset, 1, [this](EeCtx* c) {
            steps.push_back("reset");
            st<u32>(c, s(S.SobiSetUpWinHandle), 0);
        });
        answer(S.SUBGAMEN_SobiSetUpWinOpen, 1, [this](EeCtx* c) {
            steps.push_back("open " + std::to_string(arg<u8>(c, 0)));
            // The handle must lead to the new work through the task's second word, because the
            // sound request is written after this call.
            st<u32>(c, s(S.SobiSetUpWinHandle), TASK2);
            st<u32>(c, TASK2 + 4, WORK2);
        });
    }
    void order(std::array<s32, 8> lists) {
        for (u32 n = 0; n < 8; n++) st<s32>(c, s(S.auto_order) + 4 * n, lists[n]);
    }
    // Item `item` (master record `item`) owned `n` times.
    void owns(u16 item, u8 n, u8 category, s16 value = 0, u8 shape = DOT) {
        // Item number and equipment index are made equal here, so tests can address either table
        // with the item number.
        piece(item, item, shape, category, value);
        GlbInventoryNum.set(c, item, n);
    }
    void run(u32 choice = 1) { op(S.SUBGAMEN_SobiSetUpWinAutoSetSobi, choice, (u32)SLOT, RESULTS); }
    Rec result(u32 n) {
        u32 r = R::at(RESULTS, n);
        return {R::item.get(c, r), R::column.get(c, r), R::row.get(c, r)};
    }
    std::vector<Rec> results() {
        std::vector<Rec> v;
        for (u32 n = 0; n < R::COUNT; n++) v.push_back(result(n));
        return v;
    }
    static constexpr Rec NONE{0xFFFF, 0xFFFF, 0xFFFF};
};

TEST_F(AutoEquipTest, WithNoFreePieceEveryResultIsNoneAndTheWindowOpensAgain) {
    // Eight results of three 16-bit fields fill 48 bytes; the 0x11 pattern shows any field the run
    // fails to write.
    for (u32 i = 0; i < 48; i++) st<u8>(c, RESULTS + i, 0x11);
    owns(320, 2, 6);
    used[320] = 2;                 // every copy mounted
    order({0, 0, 9, -1, 5, 5, 5, 5});  // entries naming no list are skipped
    run();
    EXPECT_EQ(results(), std::vector<Rec>(8, NONE));
    EXPECT_EQ(steps, (std::vector<std::string>{"reset", "open 2"}));
    EXPECT_EQ(W::sound_req.get(c, WORK2), 1u);
    EXPECT_EQ(W::sound_req.get(c, WORK), 0u);
}

TEST_F(AutoEquipTest, TheCandidatesAreFreeShapedPiecesThatFitTheGridAndTheUnitTakes) {
    // The three flags follow the order of the checks. The use count is asked only for owned,
    // shaped pieces, the size is checked next, and the unit is asked last, so a piece too large
    // never reaches the query.
    struct Case {
        const char* what;
        u16 item;
        bool asked_use, asked_query, taken;
    } cases[] = {
        {"owned, free, fits", 330, true, true, true},
        {"not owned", 331, false, false, false},
        {"a unit part", 332, false, false, false},
        {"no grid shape", 333, false, false, false},
        {"every copy mounted", 334, true, false, false},
        {"picture six cells wide", 335, true, false, false},
        {"picture five rows tall", 336, true, false, false},
        {"picture just under six cells wide", 337, true, true, true},
        {"refused by the unit", 338, true, true, false},
        {"-1 owned, none mounted", 339, true, true, true},
    };
    for (const Case& k : cases) owns(k.item, 1, 6, (s16)(1000 - k.item));
    GlbInventoryNum.set(c, 331, 0);
    GlbItemRec::itemClass.set(c, GlbItemRec::at(332), 2);
    GlbEquipRec::shape.set(c, GlbEquipRec::at(333), 255);
    used[334] = 1;
    piece(335, 335, 4, 6, 665), rect(4, 6 * 29, 29);
    piece(336, 336, 5, 6, 664), rect(5, 29, 5 * 29);
    // A cell is 29 units and the division drops the remainder: 173 / 29 = 5 columns and 144 / 29 =
    // 4 rows still fit the 5 by 4 grid, while 174 gives 6 columns and 145 gives 5 rows.
    piece(337, 337, 6, 6, 663), rect(6, 6 * 29 - 1, 4 * 29 + 28);
    st<u8>(c, SobiShapeTable::at(s(S.SobiShapeTable), 4), 0x80);
    st<u8>(c, SobiShapeTable::at(s(S.SobiShapeTable), 5), 0x80);
    st<u8>(c, SobiShapeTable::at(s(S.SobiShapeTable), 6), 0x80);
    refused.insert(338);
    // 0xFF is -1 as a signed byte and must still count as owned, so the check is not simply for a
    // positive number.
    GlbInventoryNum.set(c, 339, 0xFF);
    order({0, 0, 0, 0, 0, 0, 0, 0});
    run();
    std::set<u32> use_asked, query_asked;
    for (const FakeCall& k : row_calls(S.SUBGAMEN_SelectBusoGetBusoUseNum, 1)) use_asked.insert((u32)k.a[0]);
    for (const FakeCall& k : row_calls(S.SBMF_GlbQueryEquipment, 1)) query_asked.insert((u32)k.a[1]);
    std::set<u16> taken;
    for (const Rec& r : results())
        if (r.item != 0xFFFF) taken.insert(r.item);
    for (const Case& k : cases) {
        EXPECT_EQ(use_asked.count(k.item), k.asked_use ? 1u : 0u) << k.what;
        EXPECT_EQ(query_asked.count(k.item), k.asked_query ? 1u : 0u) << k.what;
        EXPECT_EQ(taken.count(k.item), k.taken ? 1u : 0u) << k.what;
    }
}

TEST_F(AutoEquipTest, TheChoiceSetsWhichOfListsZeroAndOneComesFirst) {
    owns(340, 1, 2, 10);  // list 1 (categories 1-4)
    owns(341, 1, 16, 10); // list 0 (categories 5-16)
    run(0);
    EXPECT_EQ(result(0), (Rec{340, 0, 0}));
    EXPECT_EQ(result(1), (Rec{341, 1, 0}));
    // The first run left pieces in the records and on the grid and moved the handle to TASK2. All
    // three are put back, or the second run would start from a window that is already filled.
    for (u32 k = 0; k < P::COUNT; k++) record(k, 0xFFFF, 255, 255);
    for (u32 r = 0; r < 4; r++)
        for (u32 col = 0; col < 5; col++) cell(col, r, 0xFFFF, 255, 255);
    st<u32>(c, s(S.SobiSetUpWinHandle), TASK);
    // Any 7-like nonzero choice is expected to act as 1 does: list 0 first, then list 1.
    run(7);
    EXPECT_EQ(result(0), (Rec{341, 0, 0}));
    EXPECT_EQ(result(1), (Rec{340, 1, 0}));
}

TEST_F(AutoEquipTest, APieceOfCategory28Or30CanBePlacedFromBothOfItsLists) {
    owns(350, 2, 28, 50);  // two free copies
    owns(351, 1, 30, 40);
    // Entry 3 reads list 2 and entry 7 reads list 4. Item 350 has the higher value and heads both,
    // so it is placed twice, and 351 never gets a turn because each entry places one piece at
    // most.
    order({5, 5, 5, 2, 5, 5, 5, 4});
    run();
    EXPECT_EQ(result(3), (Rec{350, 0, 0}));
    EXPECT_EQ(result(7), (Rec{350, 1, 0}));
    EXPECT_EQ(grid()[0], "01...");
    EXPECT_EQ(steps, (std::vector<std::string>{"select 350", "select 350", "reset", "open 2"}));
}

TEST_F(AutoEquipTest, PositionsFiveAndSixPlaceNothingAfterTwoAndFourButStillMakeTheirTrials) {
    owns(360, 1, 21, 9), owns(361, 1, 22, 8), owns(362, 1, 21, 7);  // list 3
    owns(370, 1, 25, 9), owns(371, 1, 26, 8);                        // list 2
    trial_refused = {{360, 1}};  // the first of list 3 cannot go at mounting position 1
    order({5, 5, 3, 5, 2, 3, 2, 5});
    run();
    EXPECT_EQ(result(2), (Rec{361, 0, 0}));
    EXPECT_EQ(result(4), (Rec{370, 1, 0}));
    EXPECT_EQ(result(5), NONE);
    EXPECT_EQ(result(6), NONE);
    // Entry 2 tries 360, is refused, and places 361. Entry 4 places 370 from list 2. Entry 5 goes
    // back to list 3, tries 360 again and then 362, which passes its trial yet is not placed;
    // entry 6 does the same with 371. List 3 is tried at mounting position 1 and list 2 at
    // position 0.
    EXPECT_EQ(trials, (std::vector<Trial>{{360, 1}, {361, 1}, {370, 0}, {360, 1}, {362, 1}, {371, 0}}));
}

TEST_F(AutoEquipTest, EachPieceGoesToTheFirstFitInRowOrderAroundThePiecesOnTheGrid) {
    W::grid_h.set(c, w, 3);
    place(0, I_BAR, 0, 0);
    place(1, I_DOT, 0, 1);
    owns(380, 1, 6, 30, ELL);
    owns(381, 1, 6, 20, SQUARE);
    owns(382, 1, 6, 10, SQUARE);  // no room is left for a second square
    order({0, 0, 5, 0, 5, 5, 5, 0});
    run();
    EXPECT_EQ(result(0), (Rec{380, 2, 0}));
    EXPECT_EQ(result(3), (Rec{381, 3, 0}));
    EXPECT_EQ(result(7), NONE);
    // The digits are record numbers. The bar and the dot push the first piece to column 2, and the
    // square then fits at column 3. The cells left over, one in the middle row and three in the
    // bottom row, hold no 2 by 2 block, so 382 is chosen and then freed.
    EXPECT_EQ(grid(5, 3), (Grid{"00233", "1.233", "..22."}));
    EXPECT_EQ(steps, (std::vector<std::string>{"select 380", "select 381", "select 382", "free", "reset", "open 2"}));
}

TEST_F(AutoEquipTest, AChoiceThatTakesNoRecordPlacesNothing) {
    // All seven records hold pieces: the choice leaves none held.
    for (u32 k = 0; k < P::COUNT; k++) record(k, I_DOT, 255, 255);
    owns(385, 1, 6, 10);
    run();
    EXPECT_EQ(results(), std::vector<Rec>(8, NONE));
    EXPECT_EQ(grid(), (Grid{".....", ".....", ".....", "....."}));
    EXPECT_EQ(steps, (std::vector<std::string>{"select 385", "reset", "open 2"}));
    EXPECT_TRUE(row_calls(S.SUBGAMEN_SobiSetUpWinFreeHoldPiece, 1).empty());
}

// The partition scheme as written: the pivot the last entry, larger values
// first, equal values stopping both scans.
int model_partition(std::vector<u16>& v, const std::map<u16, s16>& key, int first, int last) {
    s16 pivot = key.at(v[(size_t)last]);
    int i = first - 1, j = last;
    for (;;) {
        j = j - 1;
        do i = i + 1;
        while (!(key.at(v[(size_t)i]) <= pivot));
        if (i >= j) break;
        while (key.at(v[(size_t)j]) < pivot) {
            j = j - 1;
            if (i >= j) goto done;
        }
        if (i >= j) break;
        std::swap(v[(size_t)i], v[(size_t)j]);
    }
done:
    std::swap(v[(size_t)i], v[(size_t)last]);
    return i;
}
void model_sort(std::vector<u16>& v, const std::map<u16, s16>& key, int first, int last) {
    // Covers empty ranges as well as single entries, which arise whenever the pivot ends at either
    // edge.
    if (first >= last) return;
    int p = model_partition(v, key, first, last);
    model_sort(v, key, first, p - 1);
    model_sort(v, key, p + 1, last);
}

TEST_F(AutoEquipTest, EqualValuesSortAsThePartitionSchemeLeavesThem) {
    std::map<u16, s16> key;
    std::vector<u16> list;
    u32 x = 12345;
    for (u16 k = 0; k < 60; k++) {
        u16 item = (u16)(400 + k);
        x = x * 1103515245u + 12345u;
        // With four values over 60 items, ties are everywhere. The unsigned result wraps for 0 *
        // 10 - 10, and the cast to s16 turns it into -10.
        s16 v = (s16)((x >> 16) % 4 * 10 - 10);  // -10, 0, 10, 20
        // The equipment index differs from the item number here (400 becomes 100), so a sort that
        // looked up values by item number directly would fail.
        piece(item, (u16)(item - 300), DOT, 6, v);
        key[item] = v;
        list.push_back(item);
    }
    for (u32 k = 0; k < list.size(); k++) st<u16>(c, LIST + 2 * k, list[k]);
    // One partition step, then the whole sort.
    std::vector<u16> model = list;
    // The single step is compared by itself so that a mismatch points at the partition rather than
    // the recursion. It reorders the list, which is why the list is written again before the full
    // sort.
    int p = model_partition(model, key, 0, 59);
    EXPECT_EQ(op(S.SUBGAMEN_SobiSetUpWinQSortPartition, LIST, 0, 59), p);
    for (u32 k = 0; k < list.size(); k++) EXPECT_EQ(ld<u16>(c, LIST + 2 * k), model[k]) << k;
    model = list;
    model_sort(model, key, 0, 59);
    for (u32 k = 0; k < list.size(); k++) st<u16>(c, LIST + 2 * k, list[k]);
    op(S.SUBGAMEN_SobiSetUpWinQSort, LIST, 0, 59);
    std::vector<u16> sorted;
    for (u32 k = 0; k < list.size(); k++) sorted.push_back(ld<u16>(c, LIST + 2 * k));
    EXPECT_EQ(sorted, model);
    for (u32 k = 1; k < sorted.size(); k++) EXPECT_GE(key[sorted[k - 1]], key[sorted[k]]);
    // Guards the test itself: if a stable sort gave the same order, matching the model would prove
    // nothing about ties.
    EXPECT_NE(sorted, [&] {  // equal values do not keep their item order
        std::vector<u16> stable = list;
        std::stable_sort(stable.begin(), stable.end(), [&](u16 a, u16 b) { return key[a] > key[b]; });
        return stable;
    }());
    // An empty or one-entry range is left alone.
    op(S.SUBGAMEN_SobiSetUpWinQSort, LIST, 5, 5);
    op(S.SUBGAMEN_SobiSetUpWinQSort, LIST, 6, 2);
    for (u32 k = 0; k < list.size(); k++) EXPECT_EQ(ld<u16>(c, LIST + 2 * k), sorted[k]);
}

TEST_F(AutoEquipTest, TheAutomaticEquipmentSortsItsListsByValue) {
    owns(390, 1, 6, 5), owns(391, 1, 6, 40), owns(392, 1, 6, 40), owns(393, 1, 6, -3);
    order({0, 0, 0, 0, 0, 0, 0, 0});
    // Choice 0 puts the empty list 1 at entry 0, so list 0 is drawn from entry 1 on, one piece per
    // entry.
    run(0);
    std::vector<u16> placed_items;
    for (u32 n = 1; n < 5; n++) placed_items.push_back(result(n).item);
    std::vector<u16> model = {390, 391, 392, 393};
    // The model starts from ascending item numbers, the order the candidates are expected to be
    // gathered in. The first pass leaves 393 last; the second takes 392 as pivot and gives 391,
    // 392, 390, so the placed order is 391, 392, 390, 393.
    model_sort(model, {{390, 5}, {391, 40}, {392, 40}, {393, -3}}, 0, 3);
    EXPECT_EQ(placed_items, model);
    EXPECT_EQ(result(0), NONE);  // list 1 comes first and is empty
}

}  // namespace
