// The item sort orders: the name and count orders with their exact
// quicksort steps (against a host model of them on a full inventory), the
// group orders, the squeezing of free slots, the items no group takes and
// the item numbers that name no record.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "support/tools/stderr_capture.h"
#include "support/game/sub/sub_win_fixture.h"

namespace {

// The game's quicksort on host values: the pivot the last entry, `before`
// and `after` the order's two relations.
void host_sort(std::vector<u16>& v, s32 lo, s32 hi, const std::function<bool(u16, u16)>& before,
               const std::function<bool(u16, u16)>& after) {
    if (lo >= hi) return;
    u16 p = v[(size_t)hi];
    s32 i = lo - 1, j = hi;
    for (;;) {
        do i++;
        while (before(v[(size_t)i], p));
        bool crossed = false;
        do {
            j--;
            if (i >= j) {
                crossed = true;
                break;
            }
        } while (after(v[(size_t)j], p));
        if (crossed) break;
        std::swap(v[(size_t)i], v[(size_t)j]);
    }
    std::swap(v[(size_t)i], v[(size_t)hi]);
    host_sort(v, lo, i - 1, before, after);
    host_sort(v, i + 1, hi, before, after);
}

}  // namespace

class ItemSortOrdersTest : public SubWinFixture {
protected:
    void SetUp() override {
        SubWinFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 slot = 0; slot < GLB_ITEMS; slot++) GlbInventoryItem.set(c, slot, 0xFFFF);
    }
    void name(u16 item, const std::string& n) { put_text(GlbItemRec::name.at(GlbItemRec::at(item)), n); }
    void count(u16 item, u8 n) { GlbInventoryNum.set(c, item, n); }
    void usable(u16 item, u16 index, u8 effect_class) {
        GlbItemRec::itemClass.set(c, GlbItemRec::at(item), 0);
        GlbItemRec::index.set(c, GlbItemRec::at(item), index);
        GlbUseItemRec::itemKind.set(c, GlbUseItemRec::at(index), effect_class);
    }
    void piece(u16 item) { GlbItemRec::itemClass.set(c, GlbItemRec::at(item), 1); }
    void part(u16 item, u16 index, u8 kind) {
        GlbItemRec::itemClass.set(c, GlbItemRec::at(item), 2);
        GlbItemRec::index.set(c, GlbItemRec::at(item), index);
        GlbPartsRec::kind.set(c, GlbPartsRec::at(index), kind);
    }
    void holding(const std::vector<u16>& items) {
        for (u32 k = 0; k < items.size(); k++) GlbInventoryItem.set(c, k, items[k]);
    }
    void sort(s32 kind) { call(c, 0, s(S.SUBGAMEN_ItemSortWinSort), kind); }
    // The inventory up to its first free slot, and whether every later slot
    // is free.
    std::vector<u16> held() {
        std::vector<u16> v;
        u32 slot = 0;
        for (; slot < GLB_ITEMS && GlbInventoryItem.get(c, slot) != 0xFFFF; slot++) v.push_back(GlbInventoryItem.get(c, slot));
        for (; slot < GLB_ITEMS; slot++)
            if (GlbInventoryItem.get(c, slot) != 0xFFFF) ADD_FAILURE() << "slot " << slot << " is held after a free one";
        return v;
    }
};

TEST_F(ItemSortOrdersTest, ByCountTheNameOrderIsResortedAndCountsOf128AndUpComeLast) {
    // Names A, B, C with counts 1, 2, 1: the count pass over the name order
    // leaves B, C, A.
    name(10, "A"), name(11, "B"), name(12, "C");
    count(10, 1), count(11, 2), count(12, 1);
    holding({12, 10, 11});
    sort(8);
    EXPECT_EQ(held(), (std::vector<u16>{11, 12, 10}));
    // The counts compare as signed bytes.
    name(20, "D"), name(21, "E"), name(22, "F"), name(23, "G");
    count(20, 200), count(21, 5), count(22, 127), count(23, 0);
    holding({20, 21, 22, 23});
    sort(8);
    EXPECT_EQ(held(), (std::vector<u16>{22, 21, 23, 20}));
    EXPECT_EQ(GlbInventoryNum.get(c, 20), 200);  // the counts stay
    EXPECT_EQ(GlbInventoryNum.get(c, 11), 2);
}

TEST_F(ItemSortOrdersTest, NamesCompareAsUnsignedBytesAndAPrefixFirst) {
    name(1, "AB"), name(2, "A"), name(3, "\xE0"), name(4, "Z");
    // Long names that part after their eighth byte, and one that is the
    // other's first nine bytes.
    name(5, "LONGNAME_B"), name(6, "LONGNAME_A"), name(7, "LONGNAME_"), name(8, "LONGNAME\xF0");
    holding({1, 3, 5, 4, 6, 8, 2, 7});
    sort(7);
    EXPECT_EQ(held(), (std::vector<u16>{2, 1, 7, 6, 5, 8, 4, 3}));
}

TEST_F(ItemSortOrdersTest, FreeSlotsAreSqueezedOutInEveryKind) {
    name(30, "C"), name(7, "A"), name(500, "B");
    count(30, 3), count(7, 1), count(500, 2);
    usable(30, 4, 0), usable(7, 5, 0), usable(500, 6, 0);
    struct Case {
        s32 kind;
        std::vector<u16> want;
    } cases[] = {{0, {7, 30, 500}}, {4, {7, 30, 500}}, {7, {7, 500, 30}}, {8, {30, 500, 7}}};
    for (const Case& k : cases) {
        for (u32 slot = 0; slot < GLB_ITEMS; slot++) GlbInventoryItem.set(c, slot, 0xFFFF);
        GlbInventoryItem.set(c, 0, 30), GlbInventoryItem.set(c, 5, 7), GlbInventoryItem.set(c, 9, 500);
        sort(k.kind);
        EXPECT_EQ(held(), k.want) << "kind " << k.kind;
    }
    for (u32 slot = 0; slot < GLB_ITEMS; slot++) GlbInventoryItem.set(c, slot, 0xFFFF);
    sort(0);
    EXPECT_TRUE(held().empty());
}

TEST_F(ItemSortOrdersTest, TheGroupOrdersPutTheirGroupFirstAndKeepTheItemsNoGroupTakesLast) {
    // Groups 0-6 by item: use-effect classes 2, 3, 5, 7; a piece; parts of
    // kinds 6 and 0; and, in no group, a class-3 item, a usable item of
    // use-effect class 8 and a part whose index names no part.
    usable(60, 1, 2), usable(50, 2, 3), usable(40, 3, 5), usable(30, 4, 7);
    usable(35, 5, 1);
    piece(20);
    part(10, 7, 6), part(5, 8, 0);
    GlbItemRec::itemClass.set(c, GlbItemRec::at(3), 3);
    usable(2, 9, 8);
    GlbItemRec::itemClass.set(c, GlbItemRec::at(1), 2);
    GlbItemRec::index.set(c, GlbItemRec::at(1), 412);
    holding({1, 2, 3, 5, 10, 20, 30, 35, 40, 50, 60});
    const std::vector<u16> tail = {1, 2, 3};
    struct Case {
        s32 kind;
        std::vector<u16> head;
    } cases[] = {
        {0, {35, 60, 50, 40, 30, 20, 10, 5}}, {3, {30, 35, 60, 50, 40, 20, 10, 5}},
        {6, {5, 35, 60, 50, 40, 30, 20, 10}}, {4, {20, 35, 60, 50, 40, 30, 10, 5}},
    };
    for (const Case& k : cases) {
        sort(k.kind);
        std::vector<u16> want = k.head;
        want.insert(want.end(), tail.begin(), tail.end());
        EXPECT_EQ(held(), want) << "kind " << k.kind;
    }
    // Kind 3 without a group-3 item: groups 0, 1, 2, 4, 5, 6.
    holding({60, 50, 40, 20, 10, 5});
    for (u32 slot = 6; slot < GLB_ITEMS; slot++) GlbInventoryItem.set(c, slot, 0xFFFF);
    sort(3);
    EXPECT_EQ(held(), (std::vector<u16>{60, 50, 40, 20, 10, 5}));
}

TEST_F(ItemSortOrdersTest, AnItemNumberPastTheItemTableStaysAfterTheSortedItemsAndIsLoggedOnce) {
    name(4, "B"), name(8, "A");
    holding({4, 983, 8, 0xFFFE});
    int verbose = rt_verbose;
    rt_verbose = 1;
    StderrCapture err;
    sort(7);
    std::vector<u16> by_name = held();
    holding({4, 983, 8});  // slot 3 still holds 0xFFFE
    sort(0);
    std::string log = err.text();
    rt_verbose = verbose;
    EXPECT_EQ(by_name, (std::vector<u16>{8, 4, 983, 0xFFFE}));
    EXPECT_EQ(held(), (std::vector<u16>{4, 8, 983, 0xFFFE}));
    size_t first = log.find("past the item table");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("past the item table", first + 1), std::string::npos) << log;
}

TEST_F(ItemSortOrdersTest, TheGroupOrdersWriteTheInventoryThemselvesAndTheNameOrdersThroughTheWriteBack) {
    // With the write-back a logging fake, only the name and count orders
    // reach it, with the whole sorted list from slot 0.
    std::vector<std::vector<u16>> lists;
    fake(
        s(S.sortItem_WriteBack),
        [&lists](EeCtx* x) {
            u32 list = arg(x, 0);
            lists.push_back({ld<u16>(x, list), ld<u16>(x, list + 2)});
        },
        "sortItem_WriteBack");
    name(9, "A"), name(5, "B");
    count(9, 2), count(5, 1);
    for (s32 kind : {0, 3, 6}) {
        holding({9, 5});
        sort(kind);
        EXPECT_EQ(held(), (std::vector<u16>{5, 9})) << "kind " << kind;
    }
    EXPECT_TRUE(lists.empty());
    for (s32 kind : {7, 8}) {
        holding({5, 9});
        sort(kind);
    }
    std::vector<FakeCall> wb = row_calls(S.sortItem_WriteBack, 1);
    ASSERT_EQ(wb.size(), 2u);
    for (const FakeCall& k : wb) {
        EXPECT_EQ((s32)k.a[1], 0);
        EXPECT_EQ((s32)k.a[2], 2);
    }
    EXPECT_EQ(lists, (std::vector<std::vector<u16>>{{9, 5}, {9, 5}}));
}

TEST_F(ItemSortOrdersTest, AFullInventoryOfOrderedNamesSortsTwiceAsTheHostModel) {
    // 983 items whose names rise with their number, two items to a name,
    // held in a scrambled order; the name order twice (the second run on
    // an ordered list: the pivot's worst case) and then the count order.
    std::vector<u16> items;
    for (u32 k = 0; k < GLB_ITEMS; k++) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "ITEM%04u", k / 2);
        name((u16)k, buf);
        count((u16)k, (u8)(k * 37 % 251));
        items.push_back((u16)(k * 389 % GLB_ITEMS));
    }
    holding(items);
    std::vector<std::string> names;
    for (u32 k = 0; k < GLB_ITEMS; k++) {
        std::string n;
        for (u32 a = GlbItemRec::name.at(GlbItemRec::at(k)); ld<u8>(c, a) != 0; a++) n += (char)ld<u8>(c, a);
        names.push_back(n);
    }
    auto before = [&](u16 x, u16 p) { return names[x] < names[p]; };
    auto after = [&](u16 x, u16 p) { return names[x] > names[p]; };
    std::vector<u16> model = items;
    for (int run = 0; run < 2; run++) {
        sort(7);
        host_sort(model, 0, (s32)model.size() - 1, before, after);
        ASSERT_EQ(held(), model) << "run " << run;
    }
    auto cnt = [this](u16 x) { return (s32)(s8)GlbInventoryNum.get(c, x); };
    sort(8);
    host_sort(model, 0, (s32)model.size() - 1, before, after);
    host_sort(model, 0, (s32)model.size() - 1, [&](u16 x, u16 p) { return cnt(x) > cnt(p); },
              [&](u16 x, u16 p) { return cnt(x) < cnt(p); });
    EXPECT_EQ(held(), model);
}
