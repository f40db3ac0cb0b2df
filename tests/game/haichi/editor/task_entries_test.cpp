// The editor task's entries over the editor image's fixture: the naming and
// registration of its label rows, the state table's words reaching labels
// of states and of inner-table choices, the steps' inner tables, an unknown
// word and an unknown row, a mode outside the table, a label entered by a
// jump, and the overlay's assertion report.
#include <algorithm>
#include <functional>

#include "editor_page_fixture.h"
#include "placement_steps_fixture.h"
#include "state_table.h"
#include "support/tools/stderr_capture.h"

namespace {

constexpr u32 TASK = 0x1B00000;  // the task record
constexpr u32 FRAME = 240, SAVE_S0 = 0xE0;  // the body's frame and its saved s0

// A layout whose task body lies at 0x1000 with its first label 504 bytes
// in, named as a known label row is; `label_off` is where the row says it is.
HaichiLayout named_layout(u32 label_off) {
    HaichiLayout l = overlay_fixture::fixture_layout(haichi_layout);
    l.haichitask.off = 0x1000;
    l.haichitask_l1 = {"haichitask+0x1f8", label_off};
    return l;
}
HaichiLayout named = named_layout(0x11F8);
HaichiLayout misplaced = named_layout(0x11FC);
FuncRegistry test_registry{"haichi", nullptr, 0};

TEST(HaichiTaskEntryRows, AKnownLabelIsNamedByItsDistanceAndHasSizeZero) {
    std::vector<FuncTabEntry> e = dll_layout_entries(editor_task_funcs<named>);
    // The start, 117 labels and the assertion report; FMAP_haichi too.
    ASSERT_EQ(e.size(), 120u);
    auto find = [&](u32 off) { return std::find_if(e.begin(), e.end(), [off](const FuncTabEntry& t) { return t.addr == off; }); };
    auto start = find(0x1000), label = find(0x11F8);
    ASSERT_NE(start, e.end());
    ASSERT_NE(label, e.end());
    EXPECT_STREQ(start->name, "haichitask");
    EXPECT_EQ(start->size, 30520u);
    EXPECT_STREQ(label->name, "haichitask+0x1f8");
    EXPECT_EQ(label->size, 0u);
    // Every other label row is a label too.
    size_t labels = (size_t)std::count_if(e.begin(), e.end(), [](const FuncTabEntry& t) { return t.size == 0; });
    EXPECT_EQ(labels, 117u);

    // The registration takes the row where its name puts it and refuses it elsewhere.
    DllLayoutRegistration good{&test_registry, "haichitask", named, editor_task_funcs<named>};
    EXPECT_EQ(good.refused(), "");
    EXPECT_EQ(good.entered(), 120);
}

TEST(HaichiTaskEntryRows, ALabelElsewhereThanItsNameIsRefused) {
    FuncRegistry reg{"haichi", nullptr, 0};
    DllLayoutRegistration bad{&reg, "haichitask", misplaced, editor_task_funcs<misplaced>};
    EXPECT_EQ(bad.refused(), "the haichi layout of haichitask disagrees with itself: haichitask+0x1f8 is 0x11FC but "
                             "haichitask 0x1000 puts it at 0x11F8");
    EXPECT_EQ(bad.entered(), 0);
}

class TaskEntries : public PlacementSteps {
protected:
    void SetUp() override {
        PlacementSteps::SetUp();
        st<u32>(c, TASK + 4, WORK);
    }
    u32 label(u32 n) const { return at(L.*haichitask_labels[n - 1]); }
    void state_word(u8 state, u32 word) { st<u32>(c, at(L.haichistates) + 4u * (state - 1), word); }
    void frame() { call(c, 0, at(L.haichitask), TASK); }
    };

// Any state's word may name any label: the label's code runs, whatever the
// mode byte said.
TEST_F(TaskEntries, TheStateTableReachesTheLabelItsWordNames) {
    struct Case {
        u32 label;
        u8 save_flag;  // the work's map-change flag
        std::vector<std::string> calls;
        u8 next;
    };
    const Case cases[] = {
        {5, 0, {"FMAP_TaskModeReset", "clrhaichitbl", "readhaichitxt", "readlfilterfile", "dispmarkers"}, 19},
        // A choice of the environment page: its rewrite ends the frame at once.
        {58, 0, {"writemaptbltxt", "readmaptbltxt", "closepanel"}, 23},
        {76, 0, {"writehaichitxt", "dispmarkers"}, 19},
        {76, 1, {"writehaichitxt", "dispmarkers"}, 42},
    };
    for (const Case& k : cases) {
        HaichiWork::mode.set(c, WORK, 7);
        HaichiWork::mapchange.set(c, WORK, k.save_flag);
        state_word(7, label(k.label));
        size_t from = calls.size();
        u32 sp = c->r[R_SP].w[0];
        frame();
        EXPECT_EQ(trace(from), k.calls) << k.label;
        EXPECT_EQ(mode(), k.next) << k.label;
        EXPECT_EQ(c->r[R_SP].w[0], sp) << k.label;  // the frame closed on both ends
        EXPECT_EQ(ld<u32>(c, at(L.haichiwork)), WORK);
    }
}

// The state table as the editor's states name their labels: each state runs
// its own step through it.
TEST_F(TaskEntries, EachStateRunsItsStepThroughTheTable) {
    put_state_table(c, L);
    HaichiWork::mode.set(c, WORK, 4);  // state 4 writes 5 and ends the frame
    frame();
    EXPECT_EQ(mode(), 5);
    frame();
    EXPECT_EQ(mode(), 19);
    EXPECT_EQ(row_calls(L.readhaichitxt).size(), 1u);
    EXPECT_EQ(row_calls(L.dispmarkers).size(), 2u);
}

// A step that goes on into its next state in the same frame goes through
// the table again: state 8's camera view goes on to state 22, whose word
// here names label 4.
TEST_F(TaskEntries, AStepThatGoesOnDispatchesAgainThroughTheTable) {
    state_word(8, label(8));
    state_word(22, label(4));
    HaichiWork::mode.set(c, WORK, 8);
    size_t from = calls.size();
    frame();
    EXPECT_EQ(trace(from), (std::vector<std::string>{"FMAP_CameraMode", "FMAP_CameraAngle2", "dispmarkers"}));
    EXPECT_EQ(mode(), 5);
}

// A mode of 0 or above 55 never reads the table (here all zero words): only
// the markers run, and the frame and saved registers come back.
TEST_F(TaskEntries, AModeOutsideTheTableDrawsOnlyTheMarkers) {
    for (u8 m : {0, 56}) {
        HaichiWork::mode.set(c, WORK, m);
        c->r[R_S0].d[0] = 0x1234;
        size_t from = calls.size();
        u32 sp = c->r[R_SP].w[0];
        frame();
        EXPECT_EQ(trace(from), (std::vector<std::string>{"dispmarkers"})) << (int)m;
        EXPECT_EQ(mode(), m);
        EXPECT_EQ(c->r[R_SP].w[0], sp);
        EXPECT_EQ(c->r[R_S0].d[0], 0x1234u);
    }
}

// A label entered by a jump continues with the frame the jumping code
// opened and closes it in the shared epilogue; here the entry command
// menu's view command (label 42).
TEST_F(TaskEntries, ALabelEnteredByAJumpClosesTheFrameItFinds) {
    u32 sp = c->r[R_SP].w[0];
    c->r[R_SP].d[0] = sext32(sp - FRAME);
    st<u64>(c, sp - FRAME + SAVE_S0, 0x77u);
    st<u32>(c, at(L.haichiwork), WORK);
    HaichiWork::mode.set(c, WORK, 18);
    size_t from = calls.size();
    call(c, 0, label(42));
    EXPECT_EQ(trace(from), (std::vector<std::string>{"closepanel", "closepanel"}));  // no markers: the frame ends at once
    EXPECT_EQ((u32)row_calls(L.closepanel)[0].a[0], at(L.cmdpanel));
    EXPECT_EQ((u32)row_calls(L.closepanel)[1].a[0], at(L.menupanel));
    EXPECT_EQ(mode(), 8);
    EXPECT_EQ(c->r[R_SP].w[0], sp);
    EXPECT_EQ(c->r[R_S0].d[0], 0x77u);
}

// The choice labels of the steps' inner tables, each reached through a
// state's word: the entry page's rows, write-backs and kind defaults, the
// entry commands and the environment page's lines.
TEST_F(TaskEntries, TheChoiceLabelsRunTheirChoice) {
    constexpr u32 ROW_PANEL = 0x1B01000;
    struct Case {
        u32 label;
        std::vector<std::string> calls;
        u8 next;
    };
    const Case cases[] = {
        {15, {"deactivatepanel", "dispmarkers"}, 8},
        {17, {"deactivatepanel", "dispmarkers"}, 15},
        {18, {"deactivatepanel", "dispmarkers"}, 8},
        {25, {"closepanel", "dispmarkers"}, 11},
        {26, {"calcmrefcenter", "closepanel", "dispmarkers"}, 11},
        {29, {"closepanel", "dispmarkers"}, 11},
        {44, {"delhaichientry", "closepanel"}, 6},
        {48, {"inshaichientry", "closepanel"}, 6},
        {54, {}, 34},
        {57, {}, 28},
        {59, {"writemaptbltxt", "readmaptbltxt", "closepanel"}, 23},
        {60, {"deactivatepanel"}, 44},
        {61, {}, 26},
    };
    st<s32>(c, at(L.currow), 5);
    st<u32>(c, at(L.rowpanel) + 4 * 5, ROW_PANEL);
    select(3);
    // The map table: the current map's record first.
    HaichiWork::curmapno.set(c, WORK, 2);
    MapTblRecord::key.set(c, MapTblRecord::at(MAPTBL, 0), 2);
    MapTblRecord::key.set(c, MapTblRecord::at(MAPTBL, 1), MapTblRecord::END);
    for (const Case& k : cases) {
        u32 e = entry(3);
        HaichiEntry::labelno2.set(c, e, 7);
        HaichiEntry::pos.set(c, e, 0, 1.0f);
        EditPanel::value.set(c, ROW_PANEL, 123);
        // Label 18 is the page's Cross, which the other page labels go on into.
        EditPanel::padtrg.set(c, at(L.pagepanel), k.label == 18 ? 0x40 : 0);
        HaichiWork::mode.set(c, WORK, 9);
        state_word(9, label(k.label));
        size_t from = calls.size();
        frame();
        EXPECT_EQ(trace(from), k.calls) << k.label;
        EXPECT_EQ(mode(), k.next) << k.label;
        if (k.label == 25 || k.label == 26) {
            EXPECT_EQ(HaichiEntry::labelno2.get(c, e), -1);
        }
        if (k.label == 29) {
            EXPECT_EQ(HaichiEntry::pos.get(c, e, 0), 12.3f);  // the value in tenths
        }
        if (k.label == 59) {
            EXPECT_EQ(MapTblRecord::key.get(c, MapTblRecord::at(MAPTBL, 0)), MapTblRecord::DELETED);
        }
    }
    EXPECT_EQ((u32)row_calls(L.closepanel)[0].a[0], ROW_PANEL);
    EXPECT_EQ((u32)row_calls(L.deactivatepanel)[0].a[0], at(L.pagepanel));
    EXPECT_EQ((s32)row_calls(L.delhaichientry)[0].a[1], 3);
}

// The steps' inner tables: each step reads the word at the index its input
// gives (the rest of the table here names label 4, which writes mode 5) and
// goes on at the label it names, here label 76, the placement file's write.
class InnerTables : public TaskEntries {
protected:
    static constexpr u32 ROW_PANEL = 0x1B01000;
    struct Case {
        const char* what;
        u8 state;
        const Off* table;
        u32 size, index;
        std::function<void()> input;
    };
    void SetUp() override {
        TaskEntries::SetUp();
        put_state_table(c, L);
        HaichiWork::mapchange.set(c, WORK, 0);
        st<s32>(c, at(L.currow), 5);
        st<u32>(c, at(L.rowpanel) + 4 * 5, ROW_PANEL);
        EditPanel::padtrg.set(c, ROW_PANEL, 0x20);
    }
    void press_value(const Off& panel, s32 v) {
        EditPanel::padtrg.set(c, at(panel), 0x20);
        EditPanel::value.set(c, at(panel), v);
    }
    std::vector<Case> cases() {
        return {
            // Label 14: the page's row + 1.
            {"page row", 12, &L.pagejumps, 22, 6, [this] { press_value(L.pagepanel, 5); }},
            // Label 22: the row under edit - 1.
            {"write-back", 16, &L.writebackjumps, 20, 4, [] {}},
            // Label 23, reached from row 5's write-back: the kind FMAP_ChkID gives.
            {"character kind", 16, &L.kindjumps, 10, 7,
             [this] {
                 for (u32 i = 0; i < 20; i++) st<u32>(c, at(L.writebackjumps) + 4 * i, label(23));
                 answer_value(L.FMAP_ChkID, 7);
             }},
            // Label 41: the command - 1.
            {"command", 18, &L.commandjumps, 7, 2, [this] { press_value(L.cmdpanel, 3); }},
            // Label 53: the cursor - 1.
            {"environment line", 25, &L.envjumps, 16, 8,
             [this] {
                 press_value(L.envpanel, 0);
                 EditPanel::cursor.set(c, at(L.envpanel), 9);
             }},
            // Labels 86 and 100: the page's row under edit, from row 6 and from row 0.
            {"placed filter byte", 50, &L.placedjumps, 10, 5, [this] { press_value(L.lfpagepanel, 11); }},
            {"screen filter byte", 55, &L.screenjumps, 16, 12, [this] { press_value(L.lfscreenpanel, 12); }},
        };
    }
    void fill(const Case& k, u32 word) {
        for (u32 i = 0; i < k.size; i++) st<u32>(c, at(*k.table) + 4 * i, label(4));
        st<u32>(c, at(*k.table) + 4 * k.index, word);
        HaichiWork::mode.set(c, WORK, k.state);
        k.input();
    }
};

TEST_F(InnerTables, EachTableGoesToTheLabelItsWordAtTheIndexNames) {
    for (const Case& k : cases()) {
        fill(k, label(76));
        size_t writes = row_calls(L.writehaichitxt).size();
        u32 sp = c->r[R_SP].w[0];
        frame();
        EXPECT_EQ(row_calls(L.writehaichitxt).size(), writes + 1) << k.what;
        EXPECT_EQ(mode(), 19) << k.what;
        EXPECT_EQ(c->r[R_SP].w[0], sp) << k.what;
    }
}

using InnerTablesDeathTest = InnerTables;

TEST_F(InnerTablesDeathTest, AWordNoLabelHoldsStopsAtTheJump) {
    for (const Case& k : cases()) {
        fill(k, 0x00654324);
        EXPECT_DEATH(frame(), "call to 00654324, which is not a known function") << k.what;
    }
}

using TaskEntriesDeathTest = TaskEntries;

TEST_F(TaskEntriesDeathTest, AWordNoLabelHoldsStopsAtTheJump) {
    HaichiWork::mode.set(c, WORK, 3);
    state_word(3, 0x00654320);
    EXPECT_DEATH(frame(), "call to 00654320, which is not a known function");
}

TEST_F(TaskEntriesDeathTest, ALabelRowTheImageDoesNotKnowNamesTheLayout) {
    static HaichiLayout partial;
    partial = L;
    partial.haichitask_l5.off = OFF_UNKNOWN;
    HaichiWork::mode.set(c, WORK, 6);
    state_word(6, label(6));
    c->r[R_A0].d[0] = TASK;
    EXPECT_DEATH(haichitask_body(c, partial), "the haichi layout lacks the offset of haichitask label 5");
}

// localAssert: a true condition says nothing; a false one prints the
// report through the guest printf with the file and line 780, once, and
// stops the program instead of hanging the task pass.
TEST_F(TaskEntries, TheAssertionReportIsSilentWhenTheCheckHolds) {
    put_text(at(L.assertformat), "assertion %s failed: %s line %d\n");
    put_text(at(L.assertfile), "faceanim.c");
    put_text(0x1B00200, "slot < 32");
    StderrCapture err;
    call(c, 0, at(L.localAssert), 1, 0x1B00200u);
    EXPECT_EQ(err.text(), "");
}

TEST_F(TaskEntriesDeathTest, AFailedAssertionReportsOnceAndStops) {
    put_text(at(L.assertformat), "assertion %s failed: %s line %d\n");
    put_text(at(L.assertfile), "faceanim.c");
    put_text(0x1B00200, "slot < 32");
    // A format directive in the caller's text stays text.
    put_text(0x1B00300, "100%d");
    EXPECT_DEATH(call(c, 0, at(L.localAssert), 0, 0x1B00200u),
                 "assertion slot < 32 failed: faceanim.c line 780\n(.|\n)*localAssert: the check failed");
    EXPECT_DEATH(call(c, 0, at(L.localAssert), 0, 0x1B00300u), "assertion 100%d failed: faceanim.c line 780");
}

// The light-filter byte labels: each stores the entry's number into its
// byte of the live block of the current filter and applies the block.
class TaskEntryBytes : public EditorPageFixture {};

TEST_F(TaskEntryBytes, EachByteLabelStoresItsByte) {
    struct Case {
        u32 label;
        s32 byte;  // -1: none
        u8 v;      // the number stored: the placed page's flag and kind rows keep within 0..1
    };
    const Case cases[] = {{87, 24, 77},  {94, 31, 77},  {95, 33, 1},   {96, 32, 1},   {101, 0, 77}, {109, 12, 77},
                          {110, -1, 77}, {111, 13, 77}, {112, 14, 77}, {113, 15, 77}, {114, 8, 77}, {117, 11, 77}};
    st<u32>(c, at(L.lfcurslot), 2);
    st<u32>(c, TASK + 4, WORK);
    for (const Case& k : cases) {
        for (u32 b = 0; b < 36; b++) st<u8>(c, live(2) + b, 0);
        set_value(L.lfvaluepanel, 77);
        set_value(L.lfscreenvaluepanel, 77);
        HaichiWork::mode.set(c, WORK, 50);
        st<u32>(c, at(L.haichistates) + 4 * 49, at(L.*haichitask_labels[k.label - 1]));
        size_t sets = count(L.lf_set_data);
        call(c, 0, at(L.haichitask), TASK);
        for (u32 b = 0; b < 36; b++) EXPECT_EQ(ld<u8>(c, live(2) + b), (s32)b == k.byte ? k.v : 0) << k.label << " " << b;
        EXPECT_EQ(count(L.lf_set_data), sets + 1) << k.label;
        EXPECT_EQ(mode(), 50) << k.label;  // no Circle or Cross: the entry goes on
    }
}

}  // namespace
