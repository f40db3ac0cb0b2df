/*
 * Drives the card's directory scan and the sort after it from scripted card answers. A test queues
 * the answers, calls scan() until SL_ReadCardDir gives 1 or -1, and reads the directory and info
 * tables. After the scan both tables are in listing order; SL_MakeSlotInfo then moves entries to
 * the index of their slot number, so rec(i) and info(i) mean different things before and after it.
 * A slot byte of 0xFF marks an unused record; a first info byte of 0xFE means no save, 0xFF a
 * directory that failed the checks.
 */
#include <gtest/gtest.h>

#include "card_fixture.h"

namespace {
using D = SL_SlotDirRecF;

class CardScanTest : public CardFixture {
protected:
    // Calls the scan until it gives a result.
    s32 scan(int calls = 200) {
        // A result of 0 means the scan is still busy. The limit turns a scan that never ends into
        // a failed expectation, as no test here expects 0.
        for (int n = 0; n < calls; n++) {
            s32 r = run(SV.SL_ReadCardDir);
            if (r != 0) return r;
        }
        return 0;
    }
    u32 rec(u32 i) { return at(SV.SL_SlotDirRec) + D::SIZE * i; }
    u32 info(u32 i) { return at(SV.SL_SlotInfo) + SL_SlotInfoF::SIZE * i; }
    // After the name come the size and then the time from seconds up to the year, so 0x42 is the
    // second and 0x12 the month.
    static Entry dir(const std::string& name) { return {name, 0, 0x42, 0x15, 0x08, 0x20, 0x12, 2026}; }
    // A 46-byte summary whose level byte is `level`.
    static std::string summary(u8 level) {
        // Each byte differs from its neighbour, so a shifted or shortened copy shows: for level
        // 41, byte 45 is 86.
        std::string s(46, '\0');
        s[0] = (char)level;
        for (int k = 1; k < 46; k++) s[k] = (char)(level + k);
        return s;
    }
    // The scripted answers for one valid save directory.
    void valid(u32 slot, u8 level) { answer({{GETDIR, 6, save_files(slot)}, {READ, 0}, {READ, 1, {}, summary(level)}}); }
    // 0x33 is neither 0xFF nor 0xFE, so a marker found after the scan must have been written by
    // it.
    void dirty_tables() {
        for (u32 k = 0; k < 16 * D::SIZE; k++) wr8(c, rec(0) + k, 0x33);
        for (u32 k = 0; k < 16 * SL_SlotInfoF::SIZE; k++) wr8(c, info(0) + k, 0x33);
    }
};

TEST_F(CardScanTest, ACardWithoutSavesFinishesWithNoSlots) {
    for (s32 none : {-3, -4}) {
        dirty_tables();
        // The 0 makes the scan ask again; -3 and -4 then both count as an empty card, not as a
        // failure.
        answer({{GETDIR, 0}, {GETDIR, none}});
        EXPECT_EQ(scan(), 1);
        EXPECT_EQ(rd8(c, at(SV.SL_SlotCount)), 0);
        EXPECT_EQ(card_calls.back().path, "/QORVEL-SAVEDA*");
        EXPECT_EQ(card_calls.back().a1, 16u);
        for (u32 i = 0; i < 16; i++) {
            EXPECT_EQ(D::slot.get(c, rec(i)), 0xFF) << i;
            EXPECT_EQ(rd8(c, info(i)), 0xFE) << i;
        }
        run(SV.SL_MakeSlotInfo);
        for (u32 i = 0; i < 16; i++) EXPECT_EQ(D::slot.get(c, rec(i)), 0xFF) << i;
    }
}

TEST_F(CardScanTest, AValidSaveLandsAtItsSlotAfterTheSort) {
    dirty_tables();
    // Slot 7 is listed before slot 2, so the sort has to move both entries.
    answer({{GETDIR, 2, {dir(save_dir_name(7)), dir(save_dir_name(2))}}});
    // Queued in listing order, because the script is used strictly from the front. Each save's
    // header read is answered 0 once before it succeeds.
    valid(7, 41);
    valid(2, 12);
    EXPECT_EQ(scan(), 1);
    EXPECT_EQ(rd8(c, at(SV.SL_SlotCount)), 2);
    // Listing 0 is the first directory's files, read 0 its header.
    EXPECT_EQ(card_calls[1].path, save_dir(7) + "/*");
    EXPECT_EQ(card_calls[1].a1, 6u);
    EXPECT_EQ(card_calls[2].path, save_dir(7) + "/summary.bin");
    // The header is read straight into the info table, at the directory's listing index.
    EXPECT_EQ(card_calls[2].a1, info(0));
    EXPECT_EQ(card_calls[2].a2, 46u);
    EXPECT_EQ(D::slot.get(c, rec(0)), 7);
    EXPECT_EQ(D::slot.get(c, rec(1)), 2);
    for (u32 i = 2; i < 16; i++) EXPECT_EQ(rd8(c, info(i)), 0xFE) << i;

    run(SV.SL_MakeSlotInfo);
    EXPECT_EQ(text(rec(7)), save_dir(7));
    EXPECT_EQ(D::year.get(c, rec(7)), 2026);
    EXPECT_EQ(D::month.get(c, rec(7)), 0x12);
    EXPECT_EQ(D::day.get(c, rec(7)), 0x20);
    EXPECT_EQ(D::hour.get(c, rec(7)), 0x08);
    EXPECT_EQ(D::minute.get(c, rec(7)), 0x15);
    EXPECT_EQ(D::second.get(c, rec(7)), 0x42);
    EXPECT_EQ(D::slot.get(c, rec(7)), 7);
    std::string want = summary(41);
    for (u32 k = 0; k < 46; k++) EXPECT_EQ(rd8(c, info(7) + k), (u8)want[k]) << k;
    EXPECT_EQ(rd8(c, info(2)), 12);
    // Covers indexes 0 and 1 too, where the two entries stood before the sort.
    for (u32 i = 0; i < 16; i++) {
        if (i == 2 || i == 7) continue;
        EXPECT_EQ(D::slot.get(c, rec(i)), 0xFF) << i;
        EXPECT_EQ(rd8(c, info(i)), 0xFE) << i;
    }
}

TEST_F(CardScanTest, ADirectoryThatIsNoSaveIsMarkedAndKeepsItsRecord) {
    std::vector<Entry> files = save_files(4);
    auto without = [&](size_t i) {
        std::vector<Entry> f = files;
        f.erase(f.begin() + (long)i);
        return f;
    };
    auto with_size = [&](size_t i, u32 size) {
        std::vector<Entry> f = files;
        f[i].size = size;
        return f;
    };
    std::vector<Entry> fifth = files;
    fifth.insert(fifth.begin() + 2, Entry{"extra.dat", 500});
    fifth.resize(6);  // the listing of six shows the fifth file, not the header
    std::vector<Entry> other_name = files;
    other_name[5].name = "summarx.bin";
    // The two size cases fail for different reasons: a header of 1000 bytes still rounds up to one
    // kilobyte like 1024, so the exact size must be compared, while 2000 in place of 964 changes
    // the kilobyte count.
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"a fifth file", {{GETDIR, 6, fifth}}},
        {"a missing file", {{GETDIR, 5, without(5)}}},
        {"a header of another size", {{GETDIR, 6, with_size(5, 1000)}}},
        {"another kilobyte count", {{GETDIR, 6, with_size(2, 2000)}}},
        {"another header name", {{GETDIR, 6, other_name}}},
        {"nothing listed", {{GETDIR, -3}}},
        {"no such directory", {{GETDIR, -4}}},
        {"the header cannot be opened", {{GETDIR, 6, files}, {READ, -4}}},
        {"the header cannot be read", {{GETDIR, 6, files}, {READ, -3}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        card_calls.clear();
        answer({{GETDIR, 1, {dir(save_dir_name(4))}}});
        script.insert(script.end(), k.steps.begin(), k.steps.end());
        EXPECT_EQ(scan(), 1);
        // An empty script shows that every queued answer was used; a call too many fails inside
        // the fixture.
        EXPECT_TRUE(script.empty());
        EXPECT_EQ(rd8(c, info(0)), 0xFF);
        run(SV.SL_MakeSlotInfo);
        // The slot number comes from the directory's name, so even a rejected directory is sorted
        // to index 4 and keeps its 0xFF mark.
        EXPECT_EQ(rd8(c, info(4)), 0xFF);
        EXPECT_EQ(text(rec(4)), save_dir(4));
        EXPECT_EQ(D::year.get(c, rec(4)), 2026);
        EXPECT_EQ(D::slot.get(c, rec(4)), 4);
    }
}

TEST_F(CardScanTest, TheSortKeepsTheLaterOfTwoAndDropsSlotsBeyondTheTable) {
    // Two names end in 05 and so claim the same slot; the other two give numbers past the 16
    // entries.
    answer({{GETDIR, 4,
             {dir(save_dir_name(5)), dir("QORVEL-SAVEDAXY05"), dir(save_dir_name(99)), dir("QORVEL-SAVEDATAx1")}}});
    valid(5, 10);
    valid(5, 20);
    valid(99, 30);
    valid(1, 40);
    EXPECT_EQ(scan(), 1);
    EXPECT_EQ(D::slot.get(c, rec(2)), 99);
    // The digits are not checked: 'x' - '0' is 72, and 72 * 10 + 1 = 721 is cut to the byte 209,
    // which the sort then drops.
    EXPECT_EQ(D::slot.get(c, rec(3)), (u8)(('x' - '0') * 10 + 1));
    run(SV.SL_MakeSlotInfo);
    EXPECT_EQ(text(rec(5)), "/QORVEL-SAVEDAXY05");
    EXPECT_EQ(rd8(c, info(5)), 20);
    for (u32 i = 0; i < 16; i++) {
        if (i == 5) continue;
        EXPECT_EQ(D::slot.get(c, rec(i)), 0xFF) << i;
        EXPECT_EQ(rd8(c, info(i)), 0xFE) << i;
    }
}

TEST_F(CardScanTest, CardFailuresEndTheScanWithNoSlots) {
    // At each stage tried here -1 and -2 end the whole scan, unlike -3 and -4, which only mean
    // that nothing was found or that one save is bad.
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"listing the saves", {{GETDIR, -1}}},
        {"listing the saves, card gone", {{GETDIR, -2}}},
        {"listing a save's files", {{GETDIR, 1, {dir(save_dir_name(3))}}, {GETDIR, -2}}},
        {"reading a header: card pulled", {{GETDIR, 1, {dir(save_dir_name(3))}}, {GETDIR, 6, save_files(3)}, {READ, -1}}},
        {"reading a header: card gone", {{GETDIR, 1, {dir(save_dir_name(3))}}, {GETDIR, 6, save_files(3)}, {READ, -2}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        script.assign(k.steps.begin(), k.steps.end());
        EXPECT_EQ(scan(), -1);
        EXPECT_TRUE(script.empty());
        // Zero even where a directory had already been listed before the card failed.
        EXPECT_EQ(rd8(c, at(SV.SL_SlotCount)), 0);
        EXPECT_EQ(rd32(c, at(SV.SL_ScanState)), 0u);
    }
    // The next call starts a new scan.
    card_calls.clear();
    answer({{GETDIR, -3}});
    EXPECT_EQ(scan(), 1);
    EXPECT_EQ(card_calls.size(), 1u);
}

// The listing holds 16 directories: a full one may leave saves out, and
// the log says so.
TEST_F(CardScanTest, AFullListingIsLogged) {
    std::vector<Entry> dirs;
    for (u32 i = 0; i < 16; i++) dirs.push_back(dir(save_dir_name(i)));
    answer({{GETDIR, 16, dirs}});
    // None of the 16 is a valid save, yet the count below is 16: it counts directories listed, not
    // good saves.
    for (u32 i = 0; i < 16; i++) answer({{GETDIR, -3}});
    testing::internal::CaptureStderr();
    EXPECT_EQ(scan(), 1);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rd8(c, at(SV.SL_SlotCount)), 16);
    EXPECT_NE(log.find("16 save directories"), std::string::npos) << log;
}

}  // namespace
