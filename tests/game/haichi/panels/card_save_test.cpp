// The memory-card save and load of the placement table over the editor
// image's fixture: whole accesses on the host card folder (the order of a
// rewrite, the load into the table, a failed write, a colliding folder),
// the card library's answers scripted where the host card never gives
// them (free room, poll values, results, socket failures, a failed close),
// the result panel and its closing, the end check, and the task records
// a run of accesses takes from the game's pool.
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/haichi/panels/card_funcs.h"
#include "game/haichi/panels/card_records.h"
#include "game/main/core/sys_task.h"
#include "runtime/iop/memcard.h"
#include "support/game/haichi/haichi_fixture.h"
#include "support/tools/tools.h"

namespace {

constexpr u32 PANELS = 0x930000;  // the three result panels: success, save failed, load failed
constexpr u32 PANEL_OK = PANELS, PANEL_SAVE = PANELS + 0x40, PANEL_LOAD = PANELS + 0x80;
constexpr u32 FILE_BYTES = HaichiTable::SIZE;
constexpr s32 NO = 7;
const char* const PATH = "/EDIT0007/EDIT0007.BIN";

class CardSave : public HaichiFixture {
protected:
    void SetUp() override {
        HaichiFixture::SetUp();
        if (HasFatalFailure()) return;
        card = tmp / "card";
        setenv("QORVEL_MEMCARD", card.c_str(), 1);
        mc_reset();
        put_text(at(L.mcdirfmt), "/EDIT%04d");
        put_text(at(L.mcpathfmt), "/EDIT%04d/EDIT%04d.BIN");
        const Off* save[] = {&L.mcsave6, &L.mcsave7, &L.mcsave8, &L.mcsave9, &L.mcsave10, &L.mcsave11,
                             &L.mcsave12, &L.mcsave13, &L.mcsave14, &L.mcsave15, &L.mcsave16, &L.mcsave17,
                             &L.mcsave18, &L.mcsave19, &L.mcsave20, &L.mcsave21, &L.mcsave22};
        const Off* load[] = {&L.mcload24, &L.mcload25, &L.mcload26, &L.mcload27, &L.mcload28,
                             &L.mcload29, &L.mcload30, &L.mcload31, &L.mcload32};
        for (u32 i = 0; i < 17; i++) wr32(c, at(L.mcsavesteps) + 4 * i, at(*save[i]));
        for (u32 i = 0; i < 9; i++) wr32(c, at(L.mcloadsteps) + 4 * i, at(*load[i]));
        put_words(at(L.mcresultpanel), {PANEL_OK, PANEL_SAVE, 0, PANEL_LOAD});
        // Just enough of the panel toolkit: open and closed states.
        answer(L.openpanel, [](EeCtx* c) { EditPanel::state.set(c, arg(c, 0), 1); });
        answer(L.closepanel, [](EeCtx* c) { EditPanel::state.set(c, arg(c, 0), 0); });
        answer(L.ispanelclosed, [](EeCtx* c) { ret(c, EditPanel::state.get(c, arg(c, 0)) == 0 ? 1 : 0); });
        // The table's header reset writes its tag and entry count.
        answer(L.clrhaichihdr, [](EeCtx* c) {
            u32 h = arg(c, 0);
            st<u32>(c, h, 0x0043504Eu);
            HaichiTable::entrycount.set(c, h, 256);
        });
        call(c, 0, SYS_InitTask);
        for (u32 i = 0; i < FILE_BYTES; i += 4) st<u32>(c, TABLE + i, 0xA0000000u + i);
    }
    void TearDown() override {
        mc_reset();
        unsetenv("QORVEL_MEMCARD");
        HaichiFixture::TearDown();
    }
    // A card library row that runs the host card and logs its call.
    void log_card(const Off& row, void (*hle)(EeCtx*)) { answer(row, [hle](EeCtx* c) { hle(c); }); }
    void log_all_card() {
        log_card(L.sceMc2CreateSocket, hle_sceMc2CreateSocket);
        log_card(L.sceMc2DeleteSocket, hle_sceMc2DeleteSocket);
        log_card(L.sceMc2GetInfoAsync, hle_sceMc2GetInfoAsync);
        log_card(L.sceMc2SearchFileAsync, hle_sceMc2SearchFileAsync);
        log_card(L.sceMc2DeleteAsync, hle_sceMc2DeleteAsync);
        log_card(L.sceMc2MkdirAsync, hle_sceMc2MkdirAsync);
        log_card(L.sceMc2CreateFileAsync, hle_sceMc2CreateFileAsync);
        log_card(L.sceMc2WriteFileAsync, hle_sceMc2WriteFileAsync);
        log_card(L.sceMc2ReadFileAsync, hle_sceMc2ReadFileAsync);
    }
    // The host card's information, then a free capacity of the test's own.
    void free_units(u32 units) {
        answer(L.sceMc2GetInfoAsync, [units](EeCtx* c) {
            u32 info = arg(c, 1);
            hle_sceMc2GetInfoAsync(c);
            McInfo::free.set(c, info, units);
        });
    }
    s32 endchk() { return call<s32>(c, 0, at(L.mcaccessendchk)); }
    u8 state() { return ld<u8>(c, at(L.mcaccessstate)); }
    u8 result() { return ld<u8>(c, at(L.mcaccessresult)); }
    void frame() { call(c, 0, SYS_TaskExec); }
    // Frames until the access ends, Circle pressed on each result panel
    // once it is open; the panels shown, in order.
    std::vector<u32> run(int max = 100) {
        std::vector<u32> shown;
        for (int n = 0; n < max && endchk() == 0; n++) {
            frame();
            for (u32 p : {PANEL_OK, PANEL_SAVE, PANEL_LOAD})
                if (EditPanel::state.get(c, p) == 1 && EditPanel::padtrg.get(c, p) == 0) {
                    shown.push_back(p);
                    EditPanel::padtrg.set(c, p, 0x0020);
                } else if (EditPanel::state.get(c, p) == 0) {
                    EditPanel::padtrg.set(c, p, 0);
                }
        }
        return shown;
    }
    void save() { call(c, 0, at(L.mcsavestart), NO); }
    void load() { call(c, 0, at(L.mcloadstart), NO); }
    void card_file(const std::string& data) {
        ::mkdir(card.c_str(), 0755);
        ::mkdir((card + "/EDIT0007").c_str(), 0755);
        write_file(card + PATH, data);
    }
    std::string table_bytes(u32 from) {
        std::string s(FILE_BYTES, '\0');
        for (u32 i = 0; i < FILE_BYTES; i++) s[i] = (char)ld<u8>(c, from + i);
        return s;
    }
    u32 free_records() {
        u32 n = 0;
        for (u32 r = SYS_TaskFreeTop.get(c); r != 0 && n < 100; r = SYS_TaskRec::next.get(c, r)) n++;
        return n;
    }
    // The card requests called since `from` (the polls left out).
    std::vector<std::string> card_calls(size_t from) {
        const Off* rows[] = {&L.sceMc2CreateSocket, &L.sceMc2DeleteSocket, &L.sceMc2GetInfoAsync,
                             &L.sceMc2SearchFileAsync, &L.sceMc2DeleteAsync, &L.sceMc2MkdirAsync,
                             &L.sceMc2CreateFileAsync, &L.sceMc2WriteFileAsync, &L.sceMc2ReadFileAsync};
        std::vector<std::string> out;
        for (size_t i = from; i < calls.size(); i++)
            for (const Off* r : rows)
                if (calls[i].addr == at(*r)) out.push_back(r->name);
        return out;
    }
    TempDir tmp;
    std::string card;
};

TEST_F(CardSave, TheStartNamesTheFileAndRegistersTheTask) {
    fake(
        addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, 0); }, "SYS_RgstTask");
    st<s16>(c, at(L.mcsocketno), 3);
    st<u8>(c, at(L.mcaccessresult), 1);
    call(c, 0, at(L.mcsavestart), 0x10007);
    EXPECT_EQ(state(), 6);
    EXPECT_EQ(result(), 0);
    EXPECT_EQ(ld<u16>(c, at(L.mcfileno)), 7);
    EXPECT_EQ(ld<s16>(c, at(L.mcsocketno)), -1);
    EXPECT_EQ(text(at(L.mcfilepath)), "/EDIT65543/EDIT65543.BIN");
    EXPECT_EQ(text(at(L.mcdirname)), "/EDIT65543");
    std::vector<FakeCall> rg = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(rg.size(), 1u);
    EXPECT_EQ((u32)rg[0].a[0], at(L.mcsavetask));
    EXPECT_EQ((u32)rg[0].a[1], 0u);
    EXPECT_EQ((u32)rg[0].a[2], 26u);
    // Names that do not fit their buffers start nothing.
    HaichiLayout& layout = const_cast<HaichiLayout&>(L);
    u32 bytes = layout.mcdirname_bytes.off;
    layout.mcdirname_bytes.off = 10;  // "/EDIT0007" and its end fit, "/EDIT65543" not
    st<u8>(c, at(L.mcaccessstate), 5);
    call(c, 0, at(L.mcloadstart), 0x10007);
    EXPECT_EQ(state(), 5);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask).size(), 1u);
    call(c, 0, at(L.mcloadstart), NO);
    layout.mcdirname_bytes.off = bytes;
    EXPECT_EQ(state(), 24);
    EXPECT_EQ(text(at(L.mcdirname)), "/EDIT0007");
    st<u8>(c, at(L.mcaccessstate), 23);  // after an ended access a load starts
    call(c, 0, at(L.mcloadstart), NO);
    EXPECT_EQ(state(), 24);
    EXPECT_EQ((u32)calls_to(addr_of::SYS_RgstTask).back().a[0], at(L.mcloadtask));
}

TEST_F(CardSave, TheEndCheckReadsStateAndResult) {
    struct Case { u8 state, result; s32 want; };
    const Case cases[] = {{0, 0, 0}, {6, 0, 0}, {19, 0, 0}, {29, 3, 0}, {5, 0, 1}, {23, 0, 1},
                          {23, 2, 1}, {5, 1, 2}, {23, 3, 2}, {5, 0xFF, 2}};
    for (const Case& k : cases) {
        st<u8>(c, at(L.mcaccessstate), k.state);
        st<u8>(c, at(L.mcaccessresult), k.result);
        EXPECT_EQ(endchk(), k.want) << (int)k.state << " " << (int)k.result;
    }
}

// Saving over an existing file: the file, then its folder, are deleted and
// made again, and the table is written with its header reset; no free-room
// test is made (the card here says it has none).
TEST_F(CardSave, SavingOverAFileReplacesItInOrder) {
    card_file("old save");
    log_all_card();
    free_units(0);
    st<u16>(c, TABLE + 22, 0x1234);
    size_t from = calls.size();
    save();
    std::vector<u32> shown = run();
    EXPECT_EQ(endchk(), 1);
    EXPECT_EQ(shown, (std::vector<u32>{PANEL_OK}));
    EXPECT_EQ(card_calls(from),
              (std::vector<std::string>{"sceMc2CreateSocket", "sceMc2GetInfoAsync", "sceMc2SearchFileAsync",
                                        "sceMc2DeleteAsync", "sceMc2DeleteAsync", "sceMc2MkdirAsync",
                                        "sceMc2CreateFileAsync", "sceMc2WriteFileAsync", "sceMc2DeleteSocket"}));
    std::vector<FakeCall> del = row_calls(L.sceMc2DeleteAsync);
    ASSERT_EQ(del.size(), 2u);
    EXPECT_EQ(text((u32)del[0].a[1]), PATH);
    EXPECT_EQ(text((u32)del[1].a[1]), "/EDIT0007");
    std::vector<FakeCall> wr = row_calls(L.sceMc2WriteFileAsync);
    ASSERT_EQ(wr.size(), 1u);
    EXPECT_EQ((u32)wr[0].a[2], at(L.mcsavebuf));
    EXPECT_EQ((u32)wr[0].a[3], 0u);
    EXPECT_EQ((u32)wr[0].a[4], FILE_BYTES);
    std::vector<FakeCall> prm = row_calls(L.sceMc2CreateSocket);
    EXPECT_EQ((u32)prm[0].a[0], at(L.mcsocketprm));
    EXPECT_EQ(ld<u32>(c, at(L.mcsocketprm)), 2u);
    EXPECT_EQ(ld<u32>(c, at(L.mcsocketprm) + 4), 2u);
    std::string file = read_file(card + PATH);
    ASSERT_EQ(file.size(), FILE_BYTES);
    std::string want = table_bytes(TABLE);
    want.replace(0, 4, std::string("NPC\0", 4));
    want[48] = 0;
    want[49] = 1;
    EXPECT_TRUE(file == want);                  // the table, its header reset, bytes 22-23 its own
    EXPECT_EQ(ld<u16>(c, TABLE), 0x0000u);      // the table itself keeps its header
    EXPECT_FALSE(::access((card + ".kept").c_str(), F_OK) == 0);
}

// A new file needs free room for 44,084 bytes: 43 units of 1,024 are too
// few, 44 are enough.
TEST_F(CardSave, ANewFileNeedsItsRoom) {
    for (u32 units : {43u, 44u}) {
        SCOPED_TRACE(units);
        log_all_card();
        free_units(units);
        size_t from = calls.size();
        save();
        std::vector<u32> shown = run();
        std::vector<std::string> made = card_calls(from);
        if (units == 43) {
            EXPECT_EQ(endchk(), 2);
            EXPECT_EQ(shown, (std::vector<u32>{PANEL_SAVE}));
            EXPECT_EQ(made, (std::vector<std::string>{"sceMc2CreateSocket", "sceMc2GetInfoAsync",
                                                      "sceMc2SearchFileAsync", "sceMc2DeleteSocket"}));
            EXPECT_FALSE(::access((card + PATH).c_str(), F_OK) == 0);
        } else {
            EXPECT_EQ(endchk(), 1);
            EXPECT_EQ(read_file(card + PATH).size(), FILE_BYTES);
        }
    }
}

// The information poll: only poll value 1 is finished (0 waits), and only
// command 2 with result 0 or 0x9003 from a card whose words say 1 or 2
// and 1 goes on to the search.
TEST_F(CardSave, TheInformationPoll) {
    struct Case { s32 poll; u32 cmd; s32 res; u32 type, formatted; u8 want; };
    const Case cases[] = {
        {1, 2, 0, 2, 1, 8},      {1, 2, 0x9003, 1, 1, 8}, {0, 2, 0, 2, 1, 7},  {2, 2, 0, 2, 1, 19},
        {-1, 2, 0, 2, 1, 19},    {1, 5, 0, 2, 1, 19},     {1, 2, 1, 2, 1, 19}, {1, 2, 0x9004, 2, 1, 19},
        {1, 2, 0, 3, 1, 19},     {1, 2, 0, 0, 1, 19},     {1, 2, 0, 2, 0, 19},
    };
    answer(L.sceMc2SearchFileAsync, [](EeCtx* c) { ret(c, 0); });
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.poll << " " << k.cmd << " " << k.res << " " << k.type);
        answer(L.sceMc2CheckAsync, [k](EeCtx* c) {
            st<u32>(c, arg(c, 0), k.cmd);
            st<s32>(c, arg(c, 1), k.res);
            ret(c, k.poll);
        });
        McInfo::type.set(c, at(L.mcinfo), k.type);
        McInfo::formatted.set(c, at(L.mcinfo), k.formatted);
        st<u8>(c, at(L.mcaccessstate), 7);
        st<u8>(c, at(L.mcaccessresult), 0);
        size_t from = calls.size();
        call(c, 0, at(L.mcsavetask), 0u);
        EXPECT_EQ(state(), k.want);
        EXPECT_EQ(result(), k.want == 19 ? 1 : 0);
        EXPECT_EQ(card_calls(from).size(), k.want == 8 ? 1u : 0u);  // the search request
    }
}

// The completion polls: 0 waits, -1 fails, any other value is finished;
// then the command must match, 0 succeeds, 2, 19, 22 and 111 fail and any
// other result waits for a next poll, which then finds nothing pending.
TEST_F(CardSave, TheCompletionPolls) {
    // The access's result is 9 before each step: it stays, or a failure
    // sets the direction's, or the write's or read's success sets 0.
    struct Case { u8 from; s32 poll; u32 cmd; s32 res; u8 want, want_result; };
    const Case cases[] = {
        {10, 0, 8, 0, 10, 9},   {10, -1, 8, 0, 19, 1},  {10, 1, 8, 0, 11, 9},   {10, 2, 8, 0, 11, 9},
        {10, 1, 11, 0, 19, 1},  {10, 1, 8, 2, 19, 1},   {10, 1, 8, 19, 19, 1},  {10, 1, 8, 22, 19, 1},
        {10, 1, 8, 111, 19, 1}, {10, 1, 8, 5, 10, 9},   {8, 1, 14, 0, 9, 9},    {8, 1, 14, 19, 19, 1},
        {14, 1, 11, 0, 15, 9},  {16, 1, 7, 0, 17, 9},   {18, 1, 6, 0, 19, 0},   {26, 1, 14, 2, 29, 3},
        {26, 1, 14, 0, 27, 9},  {28, 1, 5, 7, 28, 9},   {28, 1, 6, 0, 29, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (int)k.from << " " << k.poll << " " << k.cmd << " " << k.res);
        answer(L.sceMc2CheckAsync, [k](EeCtx* c) {
            st<u32>(c, arg(c, 0), k.cmd);
            st<s32>(c, arg(c, 1), k.res);
            ret(c, k.poll);
        });
        st<u8>(c, at(L.mcaccessstate), k.from);
        st<u8>(c, at(L.mcaccessresult), 9);
        call(c, 0, at(k.from < 24 ? L.mcsavetask : L.mcloadtask), 0u);
        EXPECT_EQ(state(), k.want);
        EXPECT_EQ(result(), k.want_result);
    }
    // A result that waits: the next poll finds nothing and fails.
    answer(L.sceMc2CheckAsync, [](EeCtx* c) { ret(c, -1); });
    st<u8>(c, at(L.mcaccessstate), 10);
    call(c, 0, at(L.mcsavetask), 0u);
    EXPECT_EQ(state(), 19);
}

// A socket creation whose low half is 22 or 23 fails at once: no request,
// the failure panel, and no close at the end.
TEST_F(CardSave, AFailedSocketLeadsToTheFailurePanelWithoutAClose) {
    for (u32 v : {0x00010016u, 0x80000017u}) {
        SCOPED_TRACE(v);
        answer(L.sceMc2CreateSocket, [v](EeCtx* c) { ret(c, v); });
        log_card(L.sceMc2DeleteSocket, hle_sceMc2DeleteSocket);
        log_card(L.sceMc2GetInfoAsync, hle_sceMc2GetInfoAsync);
        size_t from = calls.size();
        load();
        std::vector<u32> shown = run();
        EXPECT_EQ(endchk(), 2);
        EXPECT_EQ(result(), 3);
        EXPECT_EQ(ld<s16>(c, at(L.mcsocketno)), -1);
        EXPECT_EQ(shown, (std::vector<u32>{PANEL_LOAD}));
        EXPECT_EQ(card_calls(from), (std::vector<std::string>{"sceMc2CreateSocket"}));
    }
}

// A close that fails after a good save shows the failure panel after the
// success panel, and the access ends as failed.
TEST_F(CardSave, AFailedCloseEndsAGoodSaveAsFailed) {
    for (u32 v : {0x8001u, 0x8002u}) {
        SCOPED_TRACE(v);
        answer(L.sceMc2DeleteSocket, [v](EeCtx* c) {
            hle_sceMc2DeleteSocket(c);
            ret(c, v);
        });
        size_t closes = row_calls(L.sceMc2DeleteSocket).size();
        save();
        std::vector<u32> shown = run();
        EXPECT_EQ(endchk(), 2);
        EXPECT_EQ(shown, (std::vector<u32>{PANEL_OK, PANEL_SAVE}));
        EXPECT_EQ(ld<s16>(c, at(L.mcsocketno)), -1);
        EXPECT_EQ(row_calls(L.sceMc2DeleteSocket).size(), closes + 1);  // no second close
        EXPECT_EQ(read_file(card + PATH).size(), FILE_BYTES);
    }
}

// A load takes the whole file into the table, its header reset after the
// copy; a file too short leaves the table as it was.
TEST_F(CardSave, ALoadReplacesTheTableOnlyWhenWhole) {
    std::string data(FILE_BYTES, '\0');
    for (u32 i = 0; i < FILE_BYTES; i++) data[i] = (char)(i * 7 + 1);
    card_file(data);
    log_card(L.sceMc2ReadFileAsync, hle_sceMc2ReadFileAsync);
    load();
    EXPECT_EQ(run(), (std::vector<u32>{PANEL_OK}));
    EXPECT_EQ(endchk(), 1);
    std::string got = table_bytes(TABLE);
    EXPECT_TRUE(got.compare(52, std::string::npos, data, 52, std::string::npos) == 0);
    EXPECT_EQ(got.substr(4, 44), data.substr(4, 44));   // header bytes clrhaichihdr leaves
    EXPECT_EQ(ld<u32>(c, TABLE), 0x0043504Eu);
    EXPECT_EQ(HaichiTable::entrycount.get(c, TABLE), 256);
    std::vector<FakeCall> hdr = row_calls(L.clrhaichihdr);
    ASSERT_EQ(hdr.size(), 1u);
    EXPECT_EQ((u32)hdr[0].a[0], TABLE);
    std::vector<FakeCall> rd = row_calls(L.sceMc2ReadFileAsync);
    ASSERT_EQ(rd.size(), 1u);
    EXPECT_EQ((u32)rd[0].a[2], at(L.mcsavebuf));  // read aside, copied in once whole
    EXPECT_EQ((u32)rd[0].a[4], FILE_BYTES);

    std::string before = table_bytes(TABLE);
    card_file(data.substr(0, FILE_BYTES - 1));
    load();
    EXPECT_EQ(run(), (std::vector<u32>{PANEL_LOAD}));
    EXPECT_EQ(endchk(), 2);
    EXPECT_TRUE(table_bytes(TABLE) == before);
    // And a missing file fails at its search.
    ::unlink((card + PATH).c_str());
    load();
    run();
    EXPECT_EQ(endchk(), 2);
    EXPECT_TRUE(table_bytes(TABLE) == before);
}

// A save whose write fails keeps the old file; a save whose folder holds
// another file (a colliding name) fails and deletes nothing.
TEST_F(CardSave, AFailedSaveNeverLosesAFile) {
    card_file("old save");
    answer(L.sceMc2WriteFileAsync, [](EeCtx* c) { ret(c, 0x8001); });  // refused
    save();
    EXPECT_EQ(run(), (std::vector<u32>{PANEL_SAVE}));
    EXPECT_EQ(endchk(), 2);
    EXPECT_EQ(read_file(card + PATH), "old save");
    EXPECT_FALSE(::access((card + ".kept").c_str(), F_OK) == 0);

    log_card(L.sceMc2WriteFileAsync, hle_sceMc2WriteFileAsync);
    write_file(card + "/EDIT0007/GAME.DAT", "a game's save");
    save();
    EXPECT_EQ(run(), (std::vector<u32>{PANEL_SAVE}));
    EXPECT_EQ(endchk(), 2);
    EXPECT_EQ(read_file(card + PATH), "old save");
    EXPECT_EQ(read_file(card + "/EDIT0007/GAME.DAT"), "a game's save");
}

// The result panel closes on Circle or Cross in its input word and on
// nothing else; the access then goes on to its close.
TEST_F(CardSave, TheTaskClosesTheResultPanelOnCircleOrCross) {
    struct Case { u32 pad; bool closes; };
    for (const Case& k : {Case{0x0020, true}, Case{0x0040, true}, Case{0x0010, false}, Case{0x0080, false}}) {
        SCOPED_TRACE(k.pad);
        EditPanel::state.set(c, PANEL_OK, 2);
        EditPanel::padtrg.set(c, PANEL_OK, k.pad);
        st<u8>(c, at(L.mcaccessstate), 31);
        st<u8>(c, at(L.mcaccessresult), 0);
        size_t n = row_calls(L.closepanel).size();
        call(c, 0, at(L.mcloadtask), 0u);
        EXPECT_EQ(row_calls(L.closepanel).size(), n + (k.closes ? 1 : 0));
        EXPECT_EQ(state(), k.closes ? 32 : 31);
    }
}

// Every access gives its task record back when it ends, so a run of more
// accesses than the pool has records goes on; a start while one runs is
// refused and leaves the running one alone.
TEST_F(CardSave, TasksEndWithTheirAccessAndOneRunsAtATime) {
    u32 pool = free_records();
    for (int i = 0; i < 50; i++) {
        i % 2 ? load() : save();
        run();
        ASSERT_EQ(endchk(), 1) << i;
        ASSERT_EQ(free_records(), pool) << i;
    }
    EXPECT_EQ(SYS_TaskUseTop.get(c), 0u);

    save();
    frame();
    frame();
    u8 running = state();
    u32 path = ld<u32>(c, at(L.mcfilepath));
    call(c, 0, at(L.mcloadstart), 9);
    call(c, 0, at(L.mcsavestart), 9);
    EXPECT_EQ(state(), running);
    EXPECT_EQ(ld<u32>(c, at(L.mcfilepath)), path);
    EXPECT_EQ(ld<u16>(c, at(L.mcfileno)), NO);
    EXPECT_EQ(free_records(), pool - 1);
    run();
    EXPECT_EQ(endchk(), 1);
    EXPECT_EQ(free_records(), pool);
}

// The dispatch takes each state's entry from the image's step table.
TEST_F(CardSave, TheStateEntryComesFromTheStepTable) {
    answer(L.sceMc2DeleteAsync, [](EeCtx* c) { ret(c, 0); });
    wr32(c, at(L.mcsavesteps) + 4 * (11 - 6), at(L.mcsave9));  // state 11's word names state 9's code
    st<u8>(c, at(L.mcaccessstate), 11);
    call(c, 0, at(L.mcsavetask), 0u);
    std::vector<FakeCall> del = row_calls(L.sceMc2DeleteAsync);
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ((u32)del[0].a[1], at(L.mcfilepath));
    EXPECT_EQ(state(), 12);
    u32 sp = c->r[R_SP].w[0];
    EXPECT_EQ(sp, STACK_TOP);  // the frame is closed again
    // A word that is no entry goes where it points, here nowhere known;
    // the image's own layout stops naming the table it lacks.
    wr32(c, at(L.mcsavesteps), 0x01E00000);
    st<u8>(c, at(L.mcaccessstate), 6);
    EXPECT_DEATH(call(c, 0, at(L.mcsavetask), 0u), "call to 01E00000, which is not a known function");
    EXPECT_DEATH(haichi_layout.at(&ctx, haichi_layout.mcsavesteps),
                 "the haichi layout lacks the offset of mcsavetask step table");
}

}  // namespace
