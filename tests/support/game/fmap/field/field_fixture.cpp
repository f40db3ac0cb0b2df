/*
 * Stands up a field-map module image in guest memory so that single field functions can run in
 * tests. SetUp registers the function bodies, loads the image, gives each global an address,
 * patches the instruction pairs that carry those addresses, and puts fakes behind the calls into
 * other areas and the main executable. The addresses end up in globals_, which global() reads, so
 * the helpers that write tasks, names and jump tables work only once SetUp has run. TearDown puts
 * back the process-wide records that SetUp replaced.
 */
#include "support/game/fmap/field/field_fixture.h"

#include <cstring>
#include <set>

#include "game/fmap/field/field_records.h"
#include "game/main/core/game_pad.h"

const FieldLayout& FieldFixture::R = fmap_field;

namespace {
// Bytes given to a global that needs more than the default stretch.
constexpr FieldRowSize GLOBAL_SIZES[] = {
    {"FMAP_mapFileTbl", 0x800},     {"FMAP_objSlotTbl", 0x400},  {"FMAP_vrekModelRecTbl", 0x400},
    {"FMAP_turnMatrix", 0x100},     {"FMAP_createObjList", 0x200}, {"FMAP_PlayerWork", 0x200},
    {"FMAP_CameraWork", 0x200},     {"FMAP_encountTeam", 0x100},
};
constexpr u32 GLOBAL_DEFAULT = 0x100;

// The fixture's layouts of the neighbouring areas: the functions the field
// engine calls at fixture offsets, every other row unknown.
MeffectLayout fixture_meffect{{"fmap", &dll_fmap_base}, {}};
SeffLayout fixture_seff{{"fmap", &dll_fmap_base}, {}, {}};
NpcLayout fixture_npc{{"fmap", &dll_fmap_base}, {}, {}, {}, {}, {}};
MapScreenLayout fixture_map_screen{{"fmap", &dll_fmap_base}, {}};
EventLayout fixture_event{{"fmap", &dll_fmap_base}, {}};

// Gives the rows of a rows record whose names are listed (every row when
// the list is empty) fixture offsets from `next` on; returns their offsets.
template <class Rows>
std::vector<u32> number_named(Rows& rows, std::initializer_list<const char*> names, u32& next) {
    // The record is edited as a plain array of Off and copied back below, so it must consist of
    // Off rows alone; bit_cast refuses to compile if the sizes differ.
    auto a = std::bit_cast<std::array<Off, sizeof(Rows) / sizeof(Off)>>(rows);
    std::vector<u32> offs;
    for (Off& o : a) {
        bool wanted = names.size() == 0;
        for (const char* n : names) wanted |= std::strcmp(n, o.name) == 0;
        if (!wanted) continue;
        // Offsets are 16 bytes apart, and next is the caller's variable, so consecutive calls for
        // different areas continue one run without overlapping.
        o.off = next, next += 0x10;
        offs.push_back(o.off);
    }
    rows = std::bit_cast<Rows>(a);
    return offs;
}
}  // namespace

std::span<const FieldRowSize> field_global_sizes() { return GLOBAL_SIZES; }

const MeffectLayout& FieldFixture::meffect() const { return fixture_meffect; }
const SeffLayout& FieldFixture::seff() const { return fixture_seff; }
const NpcLayout& FieldFixture::npc() const { return fixture_npc; }
const MapScreenLayout& FieldFixture::map_screen() const { return fixture_map_screen; }
const EventLayout& FieldFixture::event() const { return fixture_event; }

void FieldFixture::SetUp() {
    GameFixture::SetUp();
    fill_rows();
    // The image's table: every body registered at its offset, and the rows
    // the fixture has just given offsets.
    std::vector<FuncTabEntry> table;
    // Records from the registry's list go in first; the entries of the second loop are added only
    // where their address is not yet taken, so the first body entered for an address keeps it.
    std::set<u32> entered;
    for (const FuncRecord* r = fmap_registry.head; r; r = r->next) table.push_back(r->e), entered.insert(r->e.addr);
    for (const FuncTabEntry& e : dll_registry_entries(&fmap_registry))
        if (entered.insert(e.addr).second) table.push_back(e);
    image = &fake_module("fmap", IMAGE_SIZE, table);
    load_module(*image, BASE);
    // Saved ahead of the first ASSERT below, since gtest runs TearDown even when SetUp stops early
    // and TearDown copies this back.
    saved_ = fmap_field_callees;
    dll_fmap_base = BASE;

    // Globals: each pair row carries its global's address. Four pairs carry
    // an address in another record: FMAP_TaskMainAddr the code of
    // FMAP_TaskMain, FMAP_playerPos the player work's position, and the pad
    // words the main executable's (below).
    globals_.clear();
    u32 next = GLOBALS;
    // The pairs collected below keep pointers to elements of rows, so rows has to stay in place
    // until the last put_pair.
    auto rows = dll_layout_rows(fmap_field);
    struct Pair {
        std::string name;
        const Off* hi;
        const Off* lo;
    };
    std::vector<Pair> pairs;
    for (const Off& hi : rows) {
        std::string name = hi.name;
        // A global is known by two rows: "FMAP_kageTbl lui" gives the name "FMAP_kageTbl", whose
        // partner must be "FMAP_kageTbl low half". A lui row without a partner ends the set-up.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, " lui") != 0) continue;
        std::string g = name.substr(0, name.size() - 4);
        const Off* lo = nullptr;
        for (const Off& o : rows)
            if (g + " low half" == o.name) lo = &o;
        ASSERT_NE(lo, nullptr) << g;
        pairs.push_back({g, &hi, lo});
    }
    for (const Pair& p : pairs) {
        const std::string& g = p.name;
        if (g == "FMAP_TaskMainAddr" || g == "FMAP_playerPos" || g == "FMAP_padHold" || g == "FMAP_padTrig") continue;
        u32 addr = 0;
        if (g == "FMAP_mapDataArea") {
            addr = MAP_DATA;
        } else {
            u32 bytes = GLOBAL_DEFAULT;
            for (const FieldRowSize& s : GLOBAL_SIZES)
                if (g == s.name) bytes = s.bytes;
            addr = next, next += bytes;
            // The window ends where the rounded high half would change: with GLOBALS at 0x1C80000,
            // address 0x1C87FFF still needs lui 0x1C8, but 0x1C88000 would need 0x1C9 and break
            // pairs that share one lui.
            ASSERT_LE(next, GLOBALS + 0x8000) << "the globals outgrow their window";
        }
        globals_[g] = addr;
    }
    globals_["FMAP_TaskMainAddr"] = fn(R.FMAP_TaskMain);
    // The pad words are the main executable's, as the game's pad read
    // leaves them.
    globals_["FMAP_padHold"] = SYS_PadHold.addr;
    globals_["FMAP_padTrig"] = SYS_PadTrg.addr;
    // Has to follow the loop above, which places FMAP_PlayerWork; at() throws if that global has
    // no pair.
    globals_["FMAP_playerPos"] = globals_.at("FMAP_PlayerWork") + FMAP_PlayerWork::pos.off;
    std::map<u32, u32> lui_words;
    for (const Pair& p : pairs) {
        u32 addr = globals_.at(p.name);
        // The low half is added as a signed 16-bit number, so the high half is rounded up when the
        // low half is 0x8000 or more: 0x1238000 splits into 0x124 and -0x8000.
        u32 lui = (addr + 0x8000u) >> 16;
        auto seen = lui_words.find(p.hi->off);
        // Several low halves may hang on one lui instruction. If their globals needed different
        // high halves, the later put_pair would overwrite the earlier one's and send it to a wrong
        // address.
        ASSERT_TRUE(seen == lui_words.end() || seen->second == lui) << p.name << " shares a lui with another global";
        lui_words[p.hi->off] = lui;
        put_pair(at(*p.hi), at(*p.lo), addr);
    }

    // The neighbouring areas' functions the field engine calls, faked.
    u32 off = CALLEE_OFFSETS;
    std::vector<u32> faked;
    auto add = [&](std::vector<u32> v) { faked.insert(faked.end(), v.begin(), v.end()); };
    // Each layout starts again from blank rows, so that no offset set in an earlier test survives;
    // the same holds for the four below.
    fixture_meffect = MeffectLayout{{"fmap", &dll_fmap_base}, {}};
    add(number_named<MeffectRows>(fixture_meffect,
                                  {"MEFFECT_EffectDel", "MEFFECT_EffectGetWork", "MEFFECT_EffectStart", "MEFFECT_GetStat",
                                   "MEFFECT_SozaiDel", "MEFFECT_SozaiGetStat", "MEFFECT_SozaiRegist",
                                   "MEFFECT_SozaiRegistCancel"},
                                  off));
    fixture_seff = SeffLayout{{"fmap", &dll_fmap_base}, {}, {}};
    add(number_named<SeffRows>(fixture_seff, {"ESEF_LFilterMakeChunk", "ESEF_LFilterQuery"}, off));
    fixture_npc = NpcLayout{{"fmap", &dll_fmap_base}, {}, {}, {}, {}, {}};
    add(number_named<NpcRows>(fixture_npc, {}, off));
    fixture_map_screen = MapScreenLayout{{"fmap", &dll_fmap_base}, {}};
    add(number_named<MapScreenRows>(fixture_map_screen, {}, off));
    fixture_event = EventLayout{{"fmap", &dll_fmap_base}, {}};
    add(number_named<EventRows>(fixture_event,
                                {"FMAP_QuatApplyVector", "FMAP_StrEqual", "cutVrekModel", "openVrekModel2", "waitVrekModel"},
                                off));
    // The fakes lie within the image's address range: the first is at 0x800000 + 0x140000 =
    // 0x940000, below the image's end at 0x980000.
    for (u32 o : faked) fake(BASE + o);
    // This takes the layouts' addresses, which is why they live at namespace scope and not in
    // SetUp.
    fmap_field_callees = FieldCallees{&fixture_meffect, &fixture_seff, &fixture_npc, &fixture_map_screen, &fixture_event};

    // The main executable's functions without a known address.
    u32 m = FAKE_MAIN;
// Every call in the table gets the next 16-byte step from FAKE_MAIN; m ends one step past the
// last, which bounds the loop that registers the fakes.
#define FIELD_FIXTURE_MAIN(n, f) dll_main_calls.n = m, m += 0x10;
    DLL_MAIN_CALLS(FIELD_FIXTURE_MAIN)
#undef FIELD_FIXTURE_MAIN
    for (u32 a = FAKE_MAIN; a < m; a += 0x10) fake(a);
}

// The callee record, the main call table and the module base are shared by the whole process, so
// leaving them set would expose the next test to this fixture's fake addresses.
void FieldFixture::TearDown() {
    fmap_field_callees = saved_;
    dll_main_calls = dll_main_call_defaults;
    dll_fmap_base = 0;
    GameFixture::TearDown();
}

void FieldFixture::give_stretch(Off& row, std::span<const FieldRowSize> sizes, u32& next, u32 end, const char* what) {
    u32 bytes = 0x100;
    for (const FieldRowSize& s : sizes)
        if (std::strcmp(s.name, row.name) == 0) bytes = s.bytes;
    // On overflow the function returns here with row and next unchanged, before any memory is
    // written.
    ASSERT_LE(next + bytes, end) << what << " outgrow their window at " << row.name;
    // Stored relative to BASE so that at(row) gives next back, although the stretch is outside the
    // image: 0x1B00000 becomes offset 0x1300000.
    row.off = next - BASE;
    // Cleared a word at a time, so a listed size should be a multiple of 4.
    for (u32 k = 0; k < bytes; k += 4) wr32(c, next + k, 0);
    next += bytes;
}

// Looks the global up by its bare name, so either half's row finds the same address.
u32 FieldFixture::global(const Off& pair_row) const {
    std::string name = pair_row.name;
    for (const char* suffix : {" lui", " low half"}) {
        size_t n = std::strlen(suffix);
        if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0) name.resize(name.size() - n);
    }
    auto it = globals_.find(name);
    if (it == globals_.end()) {
        // A gtest ASSERT cannot be used in a function that returns a value, so an unknown row
        // records a failure and yields address 0.
        ADD_FAILURE() << pair_row.name << " is not a global's pair row";
        return 0;
    }
    return it->second;
}

s32 FieldFixture::run_at(u32 addr, std::initializer_list<u32> args) {
    // Arguments that are not given are passed as 0. The array holds eight, so the list must not be
    // longer.
    u32 a[8] = {};
    u32 i = 0;
    for (u32 v : args) a[i++] = v;
    return call<s32>(c, 0, addr, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
}

// Links three levels: the global points to the record, and the record's word at +4 points to the
// work. Calling it again clears the same work, so there is one task at a time.
u32 FieldFixture::make_task() {
    for (u32 k = 0; k < 280; k += 4) wr32(c, TASK_WORK + k, 0);
    wr32(c, TASK_REC + 4, TASK_WORK);
    wr32(c, global(R.FMAP_taskRecPtr_hi), TASK_REC);
    return TASK_WORK;
}

std::vector<FieldEntryName> field_entry_names(const FieldLayout& R, const char* list132) {
    // The model header and the model record share one name, as do the
    // buffers and the skipped names. The encounter list's entries are named
    // by the kind the encounter code checks at their start ("ENC").
    return {{&R.FMAP_nameModelHdr_hi, "MDL"}, {&R.FMAP_nameModel_hi, "MDL"},   {&R.FMAP_nameNoChunkA_hi, "FGM"},
            {&R.FMAP_nameNoChunkB_hi, "DGM"}, {&R.FMAP_nameFGMap_hi, "FGM"},   {&R.FMAP_nameDGMap_hi, "DGM"},
            {&R.FMAP_nameBufA_hi, "BFA"},     {&R.FMAP_nameBufB_hi, "BFB"},    {&R.FMAP_nameSkipA_hi, "BFA"},
            {&R.FMAP_nameSkipB_hi, "BFB"},    {&R.FMAP_nameList132_hi, list132}, {&R.FMAP_nameNpc_hi, "NPC"},
            {&R.FMAP_nameList140_hi, "L40"},  {&R.FMAP_nameList144_hi, "ENC"}, {&R.FMAP_nameLFilter_hi, "LFT"}};
}

void FieldFixture::put_entry_names(const char* list132) {
    for (const FieldEntryName& n : field_entry_names(R, list132)) put_text(global(*n.row), n.text);
}

// The entries point into R, which must outlive the returned list.
std::vector<FieldTableWord> field_table_words(const FieldLayout& R) {
    std::vector<FieldTableWord> out;
    auto table = [&out](const Off& t, std::initializer_list<const Off*> to) {
        u32 i = 0;
        for (const Off* o : to) out.push_back({&t, i++, o});
    };
    // A label's place in the list is its table index; states 0 and 8 both lead to
    // FMAP_TaskMain_c10.
    table(R.FMAP_TaskMainJumpTbl_hi,
          {&R.FMAP_TaskMain_c10, &R.FMAP_TaskMain_78, &R.FMAP_TaskMain_ec, &R.FMAP_TaskMain_134, &R.FMAP_TaskMain_16c,
           &R.FMAP_TaskMain_600, &R.FMAP_TaskMain_640, &R.FMAP_TaskMain_8b0, &R.FMAP_TaskMain_c10, &R.FMAP_TaskMain_a10,
           &R.FMAP_TaskMain_afc, &R.FMAP_TaskMain_b1c, &R.FMAP_TaskMain_b70});
    // States 0, 4, 5 and 7 share the label FMAP_ObjSlotLoad_4c8.
    table(R.FMAP_objSlotStateTbl_hi,
          {&R.FMAP_ObjSlotLoad_4c8, &R.FMAP_ObjSlotLoad_64, &R.FMAP_ObjSlotLoad_13c, &R.FMAP_ObjSlotLoad_174,
           &R.FMAP_ObjSlotLoad_4c8, &R.FMAP_ObjSlotLoad_4c8, &R.FMAP_ObjSlotLoad_270, &R.FMAP_ObjSlotLoad_4c8,
           &R.FMAP_ObjSlotLoad_3f8});
    for (FieldTableWord w : field_slot_table_words(R)) out.push_back(w);
    // Only kinds 6, 8 and 9 have labels of their own; the other nine fall to
    // FMAP_execSceneModelCmd_67c.
    for (u32 j = 0; j < 12; j++) {
        const Off* to = &R.FMAP_execSceneModelCmd_67c;
        if (j == 6) to = &R.FMAP_execSceneModelCmd_290;
        if (j == 8) to = &R.FMAP_execSceneModelCmd_4b8;
        if (j == 9) to = &R.FMAP_execSceneModelCmd_66c;
        out.push_back({&R.FMAP_modelKindJumpTbl_hi, j, to});
    }
    table(R.FMAP_CameraBodyJumpTbl_hi,
          {&R.FMAP_AngleCamera_80, &R.FMAP_AngleCamera_d0, &R.FMAP_AngleCamera_d8, &R.FMAP_AngleCamera_e0,
           &R.FMAP_AngleCamera_c0, &R.FMAP_AngleCamera_c8, &R.FMAP_AngleCamera_100, &R.FMAP_AngleCamera_e8,
           &R.FMAP_AngleCamera_f0});
    return out;
}

std::vector<FieldTableWord> field_slot_table_words(const FieldLayout& R) {
    std::vector<FieldTableWord> out;
    // The clean-up label of each slot state.
    const Off* by_state[9] = {&R.FMAP_setObjSlot_2b8, &R.FMAP_setObjSlot_2b8, &R.FMAP_setObjSlot_9c,
                              &R.FMAP_setObjSlot_e4,  &R.FMAP_setObjSlot_114, &R.FMAP_setObjSlot_3ac,
                              &R.FMAP_setObjSlot_3ac, &R.FMAP_setObjSlot_3ac, &R.FMAP_setObjSlot_2c4};
    for (u32 s = 0; s < 9; s++) out.push_back({&R.FMAP_objSlotReqJumpTbl_hi, s, by_state[s]});
    // The release label of each model-id kind + 1: kind 7 stops a
    // material-3 effect, kind 8 a material-4 effect, kind -1 frees nothing.
    for (u32 j = 0; j < 14; j++) {
        // The index is the kind plus 1, so j = 8 is kind 7 and the 14 entries cover kinds -1 to
        // 12. All branches are members of R, so the reference binds to the row itself and its
        // address stays valid after the loop.
        const Off& l = j == 8   ? R.FMAP_delSceneModel_5c
                       : j == 9 ? R.FMAP_delSceneModel_108
                       : j == 0 ? R.FMAP_delSceneModel_294
                                : R.FMAP_delSceneModel_194;
        out.push_back({&R.FMAP_delModelJumpTbl_hi, j, &l});
    }
    return out;
}

void FieldFixture::put_image_tables() {
    // Each entry is a 4-byte guest address: kind 7 of the release table, at index 8, is written 32
    // bytes in.
    for (FieldTableWord w : field_table_words(R)) wr32(c, global(*w.table) + 4 * w.index, at(*w.to));
    // The shadow table ends at once.
    st<s16>(c, global(R.FMAP_kageTbl_hi), -1);
}

void FieldFixture::put_slot_jump_tables() {
    for (FieldTableWord w : field_slot_table_words(R)) wr32(c, global(*w.table) + 4 * w.index, at(*w.to));
}
