#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "game/main/core/glb_data.h"
#include "game/main/core/mc_card.h"
#include "runtime/iop/memcard.h"
#include "support/tools/tools.h"
#include "card_fixture.h"

namespace {
using H = SL_SlotInfoF;

class SaveFilesTest : public CardFixture {
protected:
    static constexpr u32 ICON_DATA = TEST_DATA, IMAGE = TEST_DATA + 0x8000;
    static constexpr u32 ICON_HANDLE = 5, IMAGE_HANDLE = 9;
    s32 cursor = 3;

    void SetUp() override {
        CardFixture::SetUp();
        if (HasFatalFailure()) return;
        fake(at(SV.SL_GetSlotWindowNo), [this](EeCtx* c) { ret(c, cursor); });
        fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg(c, 0) + 26000); });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) {
            u32 key = arg(c, 0);
            ret(c, key == 0x648A + 26000 ? ICON_HANDLE : key == 0xD837 ? IMAGE_HANDLE : 0xBAD);
        });
        fake(addr_of::FIFO_GetAddress, [](EeCtx* c) {
            u32 id = arg(c, 0);
            ret(c, id == ICON_HANDLE ? ICON_DATA : id == IMAGE_HANDLE ? IMAGE : 0);
        });
        // The clock: 2026-12-20 08:15:42 in binary-coded decimal.
        fake(dll_main_calls.sceCdReadClock.addr, [](EeCtx* c) {
            u32 b = arg(c, 0);
            const u8 clock[8] = {0, 0x42, 0x15, 0x08, 0, 0x20, 0x12, 0x26};
            for (u32 k = 0; k < 8; k++) wr8(c, b + k, clock[k]);
            ret(c, 1);
        });
        put_text(GlbPilotRec::at(0), "ARIN");
        GlbPilotRec::level.set(c, GlbPilotRec::at(0), 27);
        put_text(GlbVrekRec::at(0), "GARRET MK2");
        GlbPlayHour.set(c, 9), GlbPlayMin.set(c, 5), GlbPlaySec.set(c, 33);
        // The header's bytes the writer leaves alone.
        for (u32 k = 0; k < 1024; k++) wr8(c, at(SV.SL_SaveHeader) + k, 0xAA);
    }

    // Calls the writer until it gives a result.
    s32 write_files(u32 mode, s32 place1 = 0x1234, s32 place2 = -2, int calls = 100) {
        for (int n = 0; n < calls; n++) {
            s32 r = run(SV.SL_WriteSaveFiles, {mode, (u32)place1, (u32)place2});
            if (r != 0) return r;
        }
        return 0;
    }
    u32 step() { return rd32(c, at(SV.SL_WriteStep)); }
    // The four files' listing, write and answers of a save into an empty
    // directory, from `first` (0 icon system .. 3 header) on.
    void write_fresh(u32 first = 0) {
        for (u32 f = first; f < 4; f++) answer({{GETDIR, -3}, {WRITE, 1}});
    }
    std::vector<std::string> paths(Mc fn) {
        std::vector<std::string> out;
        for (const Call& k : card_calls)
            if (k.fn == fn) out.push_back(k.path);
        return out;
    }
    std::string title() { return text(at(SV.SL_IconSys) + 192, 68); }
};

const std::string D3 = save_dir(3);
const std::vector<std::string> FILES3 = {D3 + "/icon.sys", D3 + "/qorvel.ico", D3 + D3, D3 + "/summary.bin"};

TEST_F(SaveFilesTest, ANewSaveMakesItsDirectoryAndWritesTheFourFiles) {
    answer({{MKDIR, 0}, {MKDIR, 1}});
    write_fresh();
    EXPECT_EQ(write_files(0), 1);
    EXPECT_TRUE(script.empty());
    EXPECT_EQ(step(), 0u);
    // Slot 3: its digits at offsets 16 and 17 of the path.
    std::string dir = text(at(SV.SL_SaveDirPath));
    EXPECT_EQ(dir, D3);
    EXPECT_EQ(dir.substr(16, 2), "03");
    EXPECT_EQ(rd8(c, at(SV.SL_SaveNo)), 3);
    EXPECT_EQ(rd8(c, at(SV.SL_NewSaveNo)), 3);
    EXPECT_EQ(paths(MKDIR), (std::vector<std::string>{D3, D3}));
    EXPECT_EQ(paths(GETDIR), FILES3);
    EXPECT_EQ(paths(WRITE), FILES3);
    EXPECT_TRUE(paths(DELETE).empty());
    struct Want {
        u32 data, size;
    } wants[] = {{at(SV.SL_IconSys), 964}, {ICON_DATA, 0x6A96}, {IMAGE, 0xF200}, {at(SV.SL_SaveHeader), 1024}};
    std::vector<Call> writes;
    for (const Call& k : card_calls)
        if (k.fn == WRITE) writes.push_back(k);
    ASSERT_EQ(writes.size(), 4u);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(writes[i].a1, wants[i].data) << i;
        EXPECT_EQ(writes[i].a2, wants[i].size) << i;
    }
    for (const Call& k : card_calls) {
        if (k.fn == GETDIR) {
            EXPECT_EQ(k.a1, 1u);
        }
    }

    // The icon system file.
    u32 is = at(SV.SL_IconSys);
    EXPECT_EQ(text(is, 8), "MAGC");
    EXPECT_EQ(rd16(c, is + 6), 14);
    EXPECT_EQ(rd32(c, is + 12), 96u);
    const u32 corners[16] = {128, 0, 0, 0, 0, 128, 0, 0, 0, 0, 128, 0, 128, 128, 128, 0};
    for (u32 k = 0; k < 16; k++) EXPECT_EQ(rd32(c, is + 16 + 4 * k), corners[k]) << k;
    for (u32 k = 0; k < 112; k++) ASSERT_EQ(rd8(c, is + 80 + k), (u8)(k + 1)) << k;
    EXPECT_EQ(title(), "QORVEL SAVE   No.04 9:05");
    EXPECT_EQ(text(is + 260), "list.ico");
    EXPECT_EQ(text(is + 324), "copy.ico");
    EXPECT_EQ(text(is + 388), "dele.ico");
    EXPECT_EQ(rd8(c, is + 963), 0);

    // The header: the summary's fields, nothing else.
    u32 h = at(SV.SL_SaveHeader);
    EXPECT_EQ(H::level.get(c, h), 27);
    EXPECT_EQ(text(h + 1), "ARIN");
    EXPECT_EQ(text(h + 15), "GARRET MK2");
    EXPECT_EQ(H::hours.get(c, h), 9);
    EXPECT_EQ(H::minutes.get(c, h), 5);
    EXPECT_EQ(H::seconds.get(c, h), 33);
    EXPECT_EQ(H::place1.get(c, h), 0x34);
    EXPECT_EQ(H::place2.get(c, h), -2);
    const u8 when[6] = {0x26, 0x12, 0x20, 0x08, 0x15, 0x42};
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(rd8(c, h + 40 + k), when[k]) << k;
    // Past the names' terminators, and the gap before place2 (a halfword,
    // which the slot list reads whole).
    for (u32 k : {6u, 14u, 26u, 32u, 37u})
        EXPECT_EQ(rd8(c, h + k), 0xAA) << k;
    for (u32 k = 46; k < 1024; k++) ASSERT_EQ(rd8(c, h + k), 0xAA) << k;
}

TEST_F(SaveFilesTest, AnOverwriteDeletesEachListedFileJustBeforeWritingIt) {
    cursor = 5;
    SL_SlotDirRecF::slot.set(c, at(SV.SL_SlotDirRec) + 72 * 5, 5);
    std::string d5 = save_dir(5);
    answer({{GETDIR, 6, save_files(5)}});
    for (int f = 0; f < 4; f++) answer({{GETDIR, 1}, {DELETE, 0}, {DELETE, 1}, {WRITE, 0}, {WRITE, 1}});
    EXPECT_EQ(write_files(1), 1);
    EXPECT_TRUE(script.empty());
    EXPECT_EQ(card_calls[0].path, d5 + "/*");
    EXPECT_EQ(card_calls[0].a1, 6u);
    EXPECT_EQ(rd8(c, at(SV.SL_SaveNo)), 5);
    // Each file: listed, deleted, written, before the next is touched.
    std::vector<std::string> files = {d5 + "/icon.sys", d5 + "/qorvel.ico", d5 + d5, d5 + "/summary.bin"};
    for (int f = 0; f < 4; f++)
        for (int k = 0; k < 5; k++) EXPECT_EQ(card_calls[1 + 5 * f + k].path, files[f]) << f << " " << k;
    EXPECT_TRUE(paths(MKDIR).empty());
}

TEST_F(SaveFilesTest, AnOverwriteWhoseDirectoryDoesNotListRemakesIt) {
    SL_SlotDirRecF::slot.set(c, at(SV.SL_SlotDirRec) + 72 * 3, 3);
    // -4: the four files and the directory go first, whatever the card
    // answers for the files but "running" and "gone".
    answer({{GETDIR, -4}, {DELETE, -3}, {DELETE, 0}, {DELETE, 1}, {DELETE, -1}, {DELETE, 1}, {DELETE, 1}, {MKDIR, 1}});
    write_fresh();
    EXPECT_EQ(write_files(1), 1);
    std::vector<std::string> deletes = paths(DELETE);
    std::vector<std::string> want = {FILES3[0], FILES3[1], FILES3[1], FILES3[2], FILES3[3], D3};
    EXPECT_EQ(deletes, want);
    EXPECT_EQ(paths(MKDIR), (std::vector<std::string>{D3}));
    // -3: nothing to delete, the directory is made.
    card_calls.clear();
    answer({{GETDIR, -3}, {MKDIR, 1}});
    write_fresh();
    EXPECT_EQ(write_files(1), 1);
    EXPECT_TRUE(paths(DELETE).empty());
}

TEST_F(SaveFilesTest, FailuresEndTheWriteAndTheNextCallStartsAgain) {
    SL_SlotDirRecF::slot.set(c, at(SV.SL_SlotDirRec) + 72 * 3, 3);
    struct Case {
        const char* what;
        std::vector<Step> before;
        Step last;
        s32 want;
        u32 step_after;
    } cases[] = {
        {"listing: card gone", {}, {GETDIR, -2}, -2, 0},
        {"listing: failed", {}, {GETDIR, -1}, -1, 0},
        {"listing: running", {}, {GETDIR, 0}, 0, 1},
        {"old file: card gone", {{GETDIR, -4}}, {DELETE, -2}, -2, 0},
        {"old directory: refused", {{GETDIR, -4}, {DELETE, 1}, {DELETE, 1}, {DELETE, 1}, {DELETE, 1}}, {DELETE, -3}, -1, 0},
        {"old directory: card gone", {{GETDIR, -4}, {DELETE, 1}, {DELETE, 1}, {DELETE, 1}, {DELETE, 1}}, {DELETE, -2}, -2, 0},
        {"make: card gone", {{GETDIR, -3}}, {MKDIR, -2}, -2, 0},
        {"make: refused", {{GETDIR, -3}}, {MKDIR, -3}, -1, 0},
        {"file listing: more than asked", {{GETDIR, -3}, {MKDIR, 1}}, {GETDIR, 2}, 0, 9},
        {"file listing: card gone", {{GETDIR, -3}, {MKDIR, 1}}, {GETDIR, -2}, -2, 0},
        {"file delete: refused", {{GETDIR, -3}, {MKDIR, 1}, {GETDIR, 1}}, {DELETE, -3}, -1, 0},
        {"icon write: card gone", {{GETDIR, -3}, {MKDIR, 1}, {GETDIR, -3}, {WRITE, 1}, {GETDIR, -4}}, {WRITE, -2}, -2, 0},
        {"data write: failed", {{GETDIR, -3}, {MKDIR, 1}, {GETDIR, -3}, {WRITE, 1}, {GETDIR, -3}, {WRITE, 1}, {GETDIR, -3}},
         {WRITE, -3}, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        wr32(c, at(SV.SL_WriteStep), 0);
        script.assign(k.before.begin(), k.before.end());
        script.push_back(k.last);
        s32 r = 0;
        for (int n = 0; n < 40 && !script.empty(); n++) r = run(SV.SL_WriteSaveFiles, {1, 0, 0});
        EXPECT_TRUE(script.empty());
        EXPECT_EQ(r, k.want);
        EXPECT_EQ(step(), k.step_after);
    }
    // After a failure the next call begins a new write at step 0.
    answer({{GETDIR, -2}});
    EXPECT_EQ(write_files(1), -2);
    card_calls.clear();
    answer({{GETDIR, -3}, {MKDIR, 1}});
    write_fresh();
    EXPECT_EQ(write_files(1), 1);
    EXPECT_EQ(card_calls[0].path, D3 + "/*");
    // A step past the machine's end does nothing.
    wr32(c, at(SV.SL_WriteStep), 21);
    EXPECT_EQ(run(SV.SL_WriteSaveFiles, {1, 0, 0}), 0);
    EXPECT_EQ(step(), 21u);
}

// A new save goes into a slot the scan showed empty; a file found there
// belongs to a save the listing did not show (it lists 16 directories) and
// is never deleted: the write ends with -1.
TEST_F(SaveFilesTest, ANewSaveNeverReplacesFilesItFinds) {
    for (u32 file = 0; file < 4; file++) {
        SCOPED_TRACE(file);
        card_calls.clear();
        answer({{MKDIR, 1}});
        for (u32 f = 0; f < file; f++) answer({{GETDIR, -3}, {WRITE, 1}});
        answer({{GETDIR, 1}});
        EXPECT_EQ(write_files(0), -1);
        EXPECT_TRUE(script.empty());
        EXPECT_TRUE(paths(DELETE).empty());
        EXPECT_EQ(step(), 0u);
    }
}

TEST_F(SaveFilesTest, TheTitleShowsTheSlotAndPlayTimeAndStopsAt99Hours59) {
    struct Case {
        s32 slot;
        u8 hours, minutes;
        const char* title;
    } cases[] = {
        {3, 9, 5, "No.04 9:05"},     {0, 12, 30, "No.01 12:30"}, {15, 0, 0, "No.16 0:00"},
        {9, 99, 59, "No.10 99:59"},  {3, 200, 7, "No.04 99:59"}, {3, 50, 200, "No.04 50:59"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        cursor = k.slot;
        GlbPlayHour.set(c, k.hours), GlbPlayMin.set(c, k.minutes);
        answer({{MKDIR, 1}});
        write_fresh();
        EXPECT_EQ(write_files(0), 1);
        EXPECT_EQ(title(), std::string("QORVEL SAVE   ") + k.title);
        // The header keeps the play time as it is.
        EXPECT_EQ(H::hours.get(c, at(SV.SL_SaveHeader)), k.hours);
        EXPECT_EQ(H::minutes.get(c, at(SV.SL_SaveHeader)), k.minutes);
    }
}

TEST_F(SaveFilesTest, HeaderNamesStayInTheirFields) {
    // Names that fill their fields (no terminator in 14 and 18 bytes) are
    // cut there; the bytes after them are the header's own.
    put_text(GlbPilotRec::at(0), "ABCDEFGHIJKLMNOPQRSTUV");
    put_text(GlbVrekRec::at(0), "ab");
    answer({{MKDIR, 1}});
    write_fresh();
    EXPECT_EQ(write_files(0), 1);
    u32 h = at(SV.SL_SaveHeader);
    for (u32 k = 0; k < 14; k++) EXPECT_EQ(rd8(c, h + 1 + k), (u8)('A' + k)) << k;
    EXPECT_EQ(text(h + 15), "ab");
    for (u32 k = 18; k < 33; k++) EXPECT_EQ(rd8(c, h + k), 0xAA) << k;

    put_text(GlbPilotRec::at(0), "AB");
    put_text(GlbVrekRec::at(0), std::string(40, 'v'));
    answer({{MKDIR, 1}});
    write_fresh();
    EXPECT_EQ(write_files(0), 1);
    for (u32 k = 0; k < 18; k++) EXPECT_EQ(rd8(c, h + 15 + k), 'v') << k;
    EXPECT_EQ(rd8(c, h + 37), 0xAA);
    for (u32 k = 46; k < 64; k++) EXPECT_EQ(rd8(c, h + k), 0xAA) << k;
}

TEST_F(SaveFilesTest, TheWriteLeavesTheScanRecordsAsTheyWere) {
    // The save task copies the scan's records into the game's save identity
    // afterwards: a new save's record stays empty.
    SL_SlotDirRecF::slot.set(c, at(SV.SL_SlotDirRec) + 72 * 3, 0xFF);
    wr8(c, at(SV.SL_SlotInfo) + 46 * 3, 0xFE);
    answer({{MKDIR, 1}});
    write_fresh();
    EXPECT_EQ(write_files(0), 1);
    EXPECT_EQ(SL_SlotDirRecF::slot.get(c, at(SV.SL_SlotDirRec) + 72 * 3), 0xFF);
    EXPECT_EQ(rd8(c, at(SV.SL_SlotInfo) + 46 * 3), 0xFE);
}

// The writer and the scan over the real card layer and the host card in a
// folder of its own. A save is overwritten and the program killed after
// each step of the write (or inside a file's write); at the next start the
// scan finds a valid save holding either the old or the new data, its
// summary and its data from the same save.
class HostCardSaveTest : public SaveFilesTest {
protected:
    TempDir tmp;
    bool dir_gone = false;  // the overwrite's listing answers -4

    void SetUp() override {
        SaveFilesTest::SetUp();
        if (HasFatalFailure()) return;
        cursor = 2;
        auto real = [this](u32 addr, void (*fn)(EeCtx*)) { fake(addr, fn); };
        fake(dll_main_calls.MC_GetDir.addr, [this](EeCtx* c) {
            if (dir_gone && text(arg(c, 0)) == save_dir(2) + "/*") return ret(c, -4);
            ::MC_GetDir(c);
        });
        real(dll_main_calls.MC_MkDir.addr, ::MC_MkDir);
        real(dll_main_calls.MC_Delete.addr, ::MC_Delete);
        real(dll_main_calls.MC_Write.addr, ::MC_Write);
        real(dll_main_calls.MC_Read.addr, ::MC_Read);
    }
    void TearDown() override {
        mc_reset();
        unsetenv("QORVEL_MEMCARD");
        SaveFilesTest::TearDown();
    }
    // The program stops: the host card is set up again at the next start,
    // and the card layer and the writer begin from nothing.
    void restart() {
        mc_reset();
        for (u32 a = 0x285BE8; a <= 0x285C08; a += 4) wr32(c, a, 0);
        for (u32 a = 0x3CAB94; a <= 0x3CABAC; a += 4) wr32(c, a, 0);
        wr32(c, at(SV.SL_WriteStep), 0);
        wr32(c, at(SV.SL_ScanState), 0);
    }
    void contents(u8 fill) {
        for (u32 k = 0; k < 0x6A96; k++) wr8(c, ICON_DATA + k, fill);
        for (u32 k = 0; k < 0xF200; k++) wr8(c, IMAGE + k, fill);
        GlbPlayHour.set(c, fill);
    }
    // The scan at a new start: the slot's summary, or its marker.
    u8 scan_slot2() {
        s32 r = 0;
        for (int n = 0; n < 200 && r == 0; n++) r = run(SV.SL_ReadCardDir);
        EXPECT_EQ(r, 1);
        run(SV.SL_MakeSlotInfo);
        u32 info = at(SV.SL_SlotInfo) + 46 * 2;
        u8 b = rd8(c, info);
        return b == 0xFE || b == 0xFF ? b : H::hours.get(c, info);
    }
    std::string host_file(const std::string& card_path) {
        std::ifstream in(std::string(mc_root()) + card_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(HostCardSaveTest, AKillAtAnyPointOfAnOverwriteLeavesTheOldOrTheNewSave) {
    const std::string d2 = save_dir(2), data = d2 + d2;
    int kills = 0;
    for (bool gone : {true, false})
        for (u32 kill = 2; kill <= 20; kill++)
            for (int inside : {0, 5}) {
                // Inside a step: the fifth call of a file's write, one
                // chunk of it on the card.
                if (inside && kill != 11 && kill != 14 && kill != 17 && kill != 20) continue;
                SCOPED_TRACE(std::string(gone ? "remade directory, " : "listed files, ") + "step " +
                             std::to_string(kill) + (inside ? " inside" : " after"));
                std::string folder = tmp / ("card" + std::to_string(kills++));
                setenv("QORVEL_MEMCARD", folder.c_str(), 1);
                restart();
                dir_gone = false;
                contents('O');
                ASSERT_EQ(write_files(0, 0, 0, 2000), 1);
                ASSERT_EQ(scan_slot2(), 'O');
                SL_SlotDirRecF::slot.set(c, at(SV.SL_SlotDirRec) + 72 * 2, 2);

                // The overwrite, stopped after step `kill`, or after its
                // fifth call inside it.
                dir_gone = gone;
                contents('N');
                bool visited = false;
                for (int n = 0, in_step = 0; n < 2000; n++) {
                    u32 before = step();
                    s32 r = run(SV.SL_WriteSaveFiles, {1, 0, 0});
                    if (before == kill) visited = true, in_step++;
                    if (r != 0 || (before == kill && (step() != kill || in_step == inside))) break;
                }
                dir_gone = false;
                if (!visited) continue;
                restart();
                u8 got = scan_slot2();
                EXPECT_TRUE(got == 'O' || got == 'N') << (int)got;
                std::string image = host_file(data);
                ASSERT_EQ(image.size(), 0xF200u);
                EXPECT_TRUE(image == std::string(0xF200, 'O') || image == std::string(0xF200, 'N'));
                // One save, never the old one's summary over the new data.
                EXPECT_EQ(got, (u8)image[0]);
                if (kill == 20 && !inside) {
                    EXPECT_EQ(got, 'N');
                }
            }
}

// A first save into an empty slot, killed after each step of its write (or
// inside a file's write): at the next start the slot shows no save, or the
// whole new one, never a damaged one.
TEST_F(HostCardSaveTest, AKillAtAnyPointOfAFirstSaveLeavesTheNewSaveOrNone) {
    int kills = 0;
    for (u32 kill = 7; kill <= 20; kill++)
        for (int inside : {0, 5}) {
            if (inside && kill != 11 && kill != 14 && kill != 17 && kill != 20) continue;
            SCOPED_TRACE("step " + std::to_string(kill) + (inside ? " inside" : " after"));
            std::string folder = tmp / ("first" + std::to_string(kills++));
            setenv("QORVEL_MEMCARD", folder.c_str(), 1);
            restart();
            contents('N');
            ASSERT_EQ(scan_slot2(), H::NO_SAVE);
            bool visited = false;
            for (int n = 0, in_step = 0; n < 2000; n++) {
                u32 before = step();
                s32 r = run(SV.SL_WriteSaveFiles, {0, 0, 0});
                if (before == kill) visited = true, in_step++;
                if (r != 0 || (before == kill && (step() != kill || in_step == inside))) break;
            }
            if (!visited) continue;
            restart();
            u8 got = scan_slot2();
            EXPECT_TRUE(got == H::NO_SAVE || got == 'N') << (int)got;
            if (kill == 20 && !inside) EXPECT_EQ(got, 'N');
            if (kill < 20) EXPECT_EQ(got, H::NO_SAVE);
        }
}

}  // namespace
