#include "support/game/sento/flow/battle_flow_fixture.h"

#include <cstring>
#include <set>
#include <string>

#include "game/dll_main_calls.h"
#include "game/main/core/sys_task.h"
#include "game/sento/ai/ai_records.h"
#include "game/sento/sento_records.h"

using namespace flow_fixture;

namespace {
template <class R>
constexpr size_t rows_of = sizeof(R) / sizeof(Off);

constexpr size_t BWIN_FUNCS = rows_of<BattleWinFuncRows>, BWIN_ROWS = rows_of<BattleWinRows>;
constexpr size_t INFOW_FUNCS = rows_of<InfoWinFuncRows>, INFOW_ROWS = rows_of<InfoWinRows>;
// The battle windows' and the information window's rows end below OWN
// (battle_win_fixture.cpp).
constexpr u32 OWN = (0x20000 + 0x1000 * (u32)(BWIN_ROWS - BWIN_FUNCS + INFOW_ROWS - INFOW_FUNCS) + 0xFFFF) & ~0xFFFFu;
constexpr u32 FUNC_STEP = 0x100, DATA_STEP = 0x1000;

// The flow's own functions, then slots for the four queries whose rows other
// modules hold, then its data.
constexpr size_t FLOW_FUNCS = rows_of<SentoFlowFuncRows>, FLOW_ROWS = rows_of<SentoFlowRows>;
constexpr u32 FLOW_REUSED = OWN + FUNC_STEP * (u32)FLOW_FUNCS;
constexpr u32 FLOW_DATA = FLOW_REUSED + FUNC_STEP * 4;
static_assert(FLOW_DATA + DATA_STEP * (u32)(FLOW_ROWS - FLOW_FUNCS) <= 0x200000, "the flow's rows fit in the image");
// The sub-menu core's functions, its states' (faked unless the fixture
// runs them), a slot for SubWinNaibu_ItemUse, the case labels of its
// dispatch tables (its last rows, 0x10 apart), then its data.
constexpr size_t SUB_OWN_FUNCS = rows_of<SubMenuFuncRows>, SUB_STATE_FUNCS = rows_of<SubStateFuncRows>,
                 SUB_FUNCS = SUB_OWN_FUNCS + SUB_STATE_FUNCS, SUB_ROWS = rows_of<SubMenuRows>,
                 SUB_CASES = rows_of<SubUsabilityCaseRows>, SUB_DATA_ROWS = SUB_ROWS - SUB_FUNCS - SUB_CASES;
constexpr u32 SUB_REUSED = OWN + FUNC_STEP * (u32)SUB_FUNCS;
constexpr u32 SUB_CASE_STEP = 0x10, SUB_CASES_AT = SUB_REUSED + FUNC_STEP;
constexpr u32 SUB_DATA = (SUB_CASES_AT + SUB_CASE_STEP * (u32)SUB_CASES + FUNC_STEP - 1) & ~(FUNC_STEP - 1);
constexpr u32 SUB_DATA_END = SUB_DATA + DATA_STEP * (u32)SUB_DATA_ROWS;
// The windows' and the choice window's functions (faked unless the fixture
// runs them), then their data, 0x800 apart.
constexpr size_t WIN_FUNCS = rows_of<SubWindowsFuncRows>, WIN_ROWS = rows_of<SubWindowsRows>;
constexpr size_t CHOICE_FUNCS = rows_of<ChoiceWinFuncRows>, CHOICE_ROWS = rows_of<ChoiceWinRows>;
constexpr u32 WIN_DATA_STEP = 0x800;
constexpr u32 WIN_OWN = SUB_DATA_END, CHOICE_OWN = WIN_OWN + FUNC_STEP * (u32)WIN_FUNCS;
constexpr u32 WIN_DATA = CHOICE_OWN + FUNC_STEP * (u32)CHOICE_FUNCS;
constexpr u32 CHOICE_DATA = WIN_DATA + WIN_DATA_STEP * (u32)(WIN_ROWS - WIN_FUNCS);
constexpr u32 WIN_END = CHOICE_DATA + WIN_DATA_STEP * (u32)(CHOICE_ROWS - CHOICE_FUNCS);
static_assert(WIN_END <= 0x200000, "the sub-menu's rows fit in the image");
// The equipment set-up, status and list windows' functions (faked unless the
// fixture runs them) 0x40 apart, the set-up window's task last with its
// labels at their distances after it; their data outside the image, 0x400
// apart (image 0's foreign rows begin at 0x300000 past image 1's base).
constexpr size_t EQUIP_FUNCS = rows_of<SubEquipFuncRows>, EQUIP_ROWS = rows_of<SubEquipRows>;
constexpr u32 EQUIP_STEP = 0x40, EQUIP_DATA_STEP = 0x400;
constexpr u32 EQUIP_OWN = (WIN_END + 0xFF) & ~0xFFu;
constexpr u32 EQUIP_FUNCS_END = EQUIP_OWN + EQUIP_STEP * (u32)EQUIP_FUNCS + 0x2800;  // room for the task's labels
constexpr u32 EQUIP_DATA = 0x200000;
constexpr u32 EQUIP_END = EQUIP_DATA + EQUIP_DATA_STEP * (u32)(EQUIP_ROWS - EQUIP_FUNCS);
static_assert(EQUIP_FUNCS_END <= 0x200000, "the equipment windows' functions fit in the image");
static_assert(0x800000 + EQUIP_END <= 0x600000 + FOREIGN, "the equipment windows' data lies below image 0's fakes");
template <class R>
R number_all(u32& next) {
    R r = number_rows(R{}, 0, rows_of<R>, next, FOREIGN_STEP);
    next += FOREIGN_STEP * (u32)rows_of<R>;
    return r;
}
// The unit data's, the calculation's and the enemy AI's rows come first, a
// stretch of BATTLE_STEP each (their tables and work records fit in one,
// labels at their distance from their function), so that they can run as
// built; the turn's result tables get room of their own after them.
constexpr u32 BATTLE_STEP = 0x1000;
constexpr u32 KEKKA_TABLES = FOREIGN + BATTLE_STEP * (u32)(rows_of<SentoUnitRows> + rows_of<SentoCalcRows> + rows_of<SentoAiRows>);
constexpr u32 BATTLE_END = (KEKKA_TABLES + 0x8000 + SENTO_KEKKA_FOLLOW * SentoKekkaRec::SIZE + 0xFFFF) & ~0xFFFFu;
template <class R>
R number_battle(u32& next) {
    R r = place_labels(number_rows(R{}, 0, rows_of<R>, next, BATTLE_STEP));
    next += BATTLE_STEP * (u32)rows_of<R>;
    return r;
}
// The other modules' rows of both images lie apart, below the heap.
constexpr size_t FOREIGN_ROWS = rows_of<SentoStageRows> + rows_of<SentoPresentRows> + rows_of<SentoPlaybackRows> +
                                rows_of<SentoSequenceRows>;
static_assert(0x600000 + BATTLE_END + FOREIGN_STEP * (u32)FOREIGN_ROWS <= 0x800000 + SUB_FOREIGN &&
                  0x800000 + SUB_FOREIGN + FOREIGN_STEP * (u32)rows_of<SentoUnitRows> <= 0x1000000,
              "the faked rows of the two images lie apart");

SentoCalcRows number_calc(u32& next) {
    SentoCalcRows r = number_battle<SentoCalcRows>(next);
    r.SentoKekkaTbl.off = KEKKA_TABLES;
    r.SentoHangekiKekkaTbl.off = KEKKA_TABLES + 0x8000;
    return r;
}
SentoAiRows number_ai(u32& next) {
    SentoAiRows r = number_battle<SentoAiRows>(next);
    r.BlgfChargeHistory.off = r.BlgfLogicMemory.off + BlgfLogicMemory::HISTORY;
    next = BATTLE_END;
    return r;
}

SentoFlowLayout make_flow() {
    u32 next = FOREIGN;
    SentoFlowRows own = number_rows(SentoFlowRows{}, 0, FLOW_FUNCS, OWN, FUNC_STEP);
    own = number_rows(own, FLOW_FUNCS, FLOW_ROWS - FLOW_FUNCS, FLOW_DATA, DATA_STEP);
    own.event_data.off = EVENT_DATA;
    SentoFlowLayout L{{"sento", nullptr},
                      WinFixture::offsets(),
                      BattleWinFixture::infow_offsets(),
                      BattleWinFixture::bwin_offsets(),
                      number_battle<SentoUnitRows>(next),
                      number_calc(next),
                      number_ai(next),
                      number_all<SentoStageRows>(next),
                      number_all<SentoPresentRows>(next),
                      number_all<SentoPlaybackRows>(next),
                      number_all<SentoSequenceRows>(next),
                      own};
    L.Sento_GetTekiKodo.off = FLOW_REUSED;
    L.Sento_GetSentoTurn.off = FLOW_REUSED + FUNC_STEP;
    L.Sento_GetSentoKekka.off = FLOW_REUSED + 2 * FUNC_STEP;
    L.Sento_GetShagekiChk.off = FLOW_REUSED + 3 * FUNC_STEP;
    return L;
}
ChoiceWinRows make_choice_rows() {
    ChoiceWinRows r = number_rows(ChoiceWinRows{}, 0, CHOICE_FUNCS, CHOICE_OWN, FUNC_STEP);
    return number_rows(r, CHOICE_FUNCS, CHOICE_ROWS - CHOICE_FUNCS, CHOICE_DATA, WIN_DATA_STEP);
}
SubMenuLayout make_sub() {
    u32 next = SUB_FOREIGN;
    SubMenuRows own = number_rows(SubMenuRows{}, 0, SUB_FUNCS, OWN, FUNC_STEP);
    own = number_rows(own, SUB_FUNCS, SUB_DATA_ROWS, SUB_DATA, DATA_STEP);
    own = number_rows(own, SUB_ROWS - SUB_CASES, SUB_CASES, SUB_CASES_AT, SUB_CASE_STEP);
    SubMenuLayout L{{"sub", nullptr}, WinFixture::offsets(), BattleWinFixture::infow_offsets(), number_all<SentoUnitRows>(next),
                    own};
    L.SubWinNaibu_ItemUse.off = SUB_REUSED;
    SubWindowsRows& win = L;
    win = number_rows(SubWindowsRows{}, 0, WIN_FUNCS, WIN_OWN, FUNC_STEP);
    win = number_rows(win, WIN_FUNCS, WIN_ROWS - WIN_FUNCS, WIN_DATA, WIN_DATA_STEP);
    ChoiceWinRows& choice = L;
    choice = make_choice_rows();
    SubEquipRows& eq = L;
    eq = number_rows(SubEquipRows{}, 0, EQUIP_FUNCS, EQUIP_OWN, EQUIP_STEP);
    eq = number_rows(eq, EQUIP_FUNCS, EQUIP_ROWS - EQUIP_FUNCS, EQUIP_DATA, EQUIP_DATA_STEP);
    eq = place_labels(eq);
    return L;
}
ChoiceWinLayout make_choice() { return {{"sub", nullptr}, WinFixture::offsets(), make_choice_rows()}; }

SentoFlowLayout fixture_flow = make_flow();
SubMenuLayout fixture_sub = make_sub();
ChoiceWinLayout fixture_choice = make_choice();

// A row that names a function (or a call word) rather than data.
bool function_like(const Off& o) { return std::strchr(o.name, ' ') == nullptr && std::strchr(o.name, '+') == nullptr; }
bool is_jal(const Off& o) { return std::strncmp(o.name, "jal ", 4) == 0; }
// The function a call word names ("jal X" or "X call word"), else "".
std::string called_by(const Off& o) {
    std::string n = o.name;
    const std::string word = " call word";
    if (is_jal(o)) return n.substr(4);
    if (n.size() > word.size() && n.compare(n.size() - word.size(), word.size(), word) == 0)
        return n.substr(0, n.size() - word.size());
    return "";
}

const char* const flow_call_names[] = {
#define FLOW_FIXTURE_NAME(n, f) #n,
    DLL_MAIN_CALLS(FLOW_FIXTURE_NAME)
#undef FLOW_FIXTURE_NAME
};
}  // namespace

const SentoFlowLayout& FlowFixture::F = fixture_flow;
const SubMenuLayout& FlowFixture::S = fixture_sub;
const ChoiceWinLayout& FlowFixture::K = fixture_choice;

std::vector<FuncTabEntry> FlowFixture::module_entries(int image) const {
    std::vector<FuncTabEntry> t = BattleWinFixture::module_entries(image);
    auto add = [&](const std::vector<FuncTabEntry>& e) { t.insert(t.end(), e.begin(), e.end()); };
    if (image == 0) {
        add(dll_layout_entries(main_task_funcs<fixture_flow>));
        add(dll_layout_entries(queries_funcs<fixture_flow>));
        add(dll_layout_entries(turn_routines_funcs<fixture_flow>));
        add(dll_layout_entries(event_commands_funcs<fixture_flow>));
        add(dll_layout_entries(results_window_funcs<fixture_flow>));
        add(dll_layout_entries(results_draw_funcs<fixture_flow>));
        add(dll_layout_entries(game_over_funcs<fixture_flow>));
        return t;
    }
    add(dll_layout_entries(sub_main_funcs<fixture_sub>));
    add(dll_layout_entries(cmd_panel_funcs<fixture_sub>));
    add(dll_layout_entries(chara_panel_funcs<fixture_sub>));
    add(dll_layout_entries(chara_panel_draw_funcs<fixture_sub>));
    add(dll_layout_entries(usability_funcs<fixture_sub>));
    add(dll_layout_entries(sobi_rules_funcs<fixture_sub>));
    add(dll_layout_entries(item_use_funcs<fixture_sub>));
    add(dll_layout_entries(tech_use_funcs<fixture_sub>));
    add(dll_layout_entries(sobi_grid_funcs<fixture_sub>));
    add(dll_layout_entries(sobi_services_funcs<fixture_sub>));
    add(dll_layout_entries(sobi_conditions_funcs<fixture_sub>));
    add(dll_layout_entries(config_window_funcs<fixture_sub>));
    add(dll_layout_entries(base_window_funcs<fixture_sub>));
    add(dll_layout_entries(pilot_info_funcs<fixture_sub>));
    add(dll_layout_entries(start_state_funcs<fixture_sub>));
    add(dll_layout_entries(item_tech_states_funcs<fixture_sub>));
    add(dll_layout_entries(sobi_state_funcs<fixture_sub>));
    add(dll_layout_entries(zukan_funcs<fixture_sub>));
    add(dll_layout_entries(zukan_list_funcs<fixture_sub>));
    add(dll_layout_entries(zukan_page_funcs<fixture_sub>));
    add(dll_layout_entries(zukan_model_funcs<fixture_sub>));
    add(dll_layout_entries(arm_window_funcs<fixture_sub>));
    add(dll_layout_entries(item_sort_window_funcs<fixture_sub>));
    add(dll_layout_entries(item_sort_orders_funcs<fixture_sub>));
    add(dll_layout_entries(kaizo_lv_window_funcs<fixture_sub>));
    add(dll_layout_entries(master_windows_funcs<fixture_sub>));
    add(dll_layout_entries(vrek_window_funcs<fixture_sub>));
    add(dll_layout_entries(vrek_info_window_funcs<fixture_sub>));
    add(dll_layout_entries(town_window_funcs<fixture_sub>));
    add(dll_layout_entries(parts_info_window_funcs<fixture_sub>));
    add(dll_layout_entries(buso_window_funcs<fixture_sub>));
    add(dll_layout_entries(chara_window_funcs<fixture_sub>));
    add(dll_layout_entries(sobi_info_window_funcs<fixture_sub>));
    add(dll_layout_entries(choice_window_funcs<fixture_choice>));
    add(dll_layout_entries(yes_no_funcs<fixture_choice>));
    add(dll_layout_entries(sobi_setup_window_funcs<fixture_sub>));
    add(dll_layout_entries(sobi_setup_task_funcs<fixture_sub>));
    add(dll_layout_entries(grid_engine_funcs<fixture_sub>));
    add(dll_layout_entries(auto_equip_funcs<fixture_sub>));
    add(dll_layout_entries(grid_edit_funcs<fixture_sub>));
    add(dll_layout_entries(piece_picture_funcs<fixture_sub>));
    add(dll_layout_entries(dialogs_funcs<fixture_sub>));
    add(dll_layout_entries(background_funcs<fixture_sub>));
    add(dll_layout_entries(time_panel_funcs<fixture_sub>));
    add(dll_layout_entries(status_screen_funcs<fixture_sub>));
    add(dll_layout_entries(item_select_list_funcs<fixture_sub>));
    add(dll_layout_entries(tech_list_funcs<fixture_sub>));
    add(dll_layout_entries(tokushu_window_funcs<fixture_sub>));
    return t;
}

const char* FlowFixture::name_at(u32 addr) const {
    auto it = names_.find(addr);
    return it == names_.end() ? "fake" : it->second.c_str();
}

void FlowFixture::SetUp() {
    BattleWinFixture::SetUp();
    if (HasFatalFailure()) return;
    fixture_flow.base = &image->base;
    fixture_sub.base = &image2->base;
    fixture_choice.base = &image2->base;
    names_.clear();
    rnd.clear();
    rnd_next = 0;
    auto logging = [this](u32 addr, const char* name) {
        names_[addr] = name;
        fake(addr, [](EeCtx* c) { ret(c, 0); }, name);
    };

    // The battle windows' functions and the other battle modules' rows of
    // the battle image, the neighbouring states and windows and the unit
    // data of the sub-menu image.
    u32 jal_next = JAL_FAKES;
    auto jal = [&](u32 addr, const Off& o) {
        u32 target = jal_next;
        jal_next += 0x10;
        put_jal(addr, target);
        logging(target, o.name + 4);
    };
    // Run as built, the battle's modules sit in a range of their own past
    // the flow's rows, and a call word of theirs reaches the function it
    // names where the image holds it.
    const bool built = real_battle();
    std::map<std::string, u32> own;
    if (built) {
        FakeModule& logic = fake_module("sento", BATTLE_END - FOREIGN, flow_fixture_logic_entries(fixture_flow, &image->base, FOREIGN));
        load_module(logic, at(FOREIGN, 0));
        for (const Off& o : dll_layout_rows(fixture_flow))
            if (function_like(o) && o.off < BATTLE_END) own[o.name] = at(o.off, 0);
    }
    for (const Off& o : dll_layout_rows(fixture_flow)) {
        u32 a = at(o.off, 0);
        auto t = own.find(called_by(o));
        if (t != own.end()) put_jal(a, t->second);
        else if (is_jal(o)) jal(a, o);
        else if (function_like(o) &&
                   ((!built && o.off >= 0x10000 && o.off < 0x10000 + 0x100 * (u32)BWIN_FUNCS) ||
                    o.off >= (built ? BATTLE_END : FOREIGN)))
            logging(a, o.name);
    }
    // Of the sub-menu image: the states unless the fixture runs them, the
    // neighbouring windows, the windows unless the fixture runs them, the
    // neighbours' functions that rows among the data name, and the unit data.
    const u32 faked_from = OWN + FUNC_STEP * (u32)(SUB_OWN_FUNCS + (real_states() ? SUB_STATE_FUNCS : 0));
    for (const Off& o : dll_layout_rows(fixture_sub)) {
        u32 a = at(o.off, 1);
        if (is_jal(o)) jal(a, o);
        else if (!function_like(o)) continue;
        else if ((o.off >= faked_from && o.off < SUB_REUSED) || (o.off >= SUB_DATA && o.off < WIN_OWN) ||
                 (o.off >= WIN_OWN && o.off < WIN_DATA && !real_windows()) || (o.off >= WIN_DATA && o.off < WIN_END) ||
                 (o.off >= EQUIP_OWN && o.off < EQUIP_FUNCS_END && !real_equipment()) ||
                 (o.off >= EQUIP_DATA && o.off < EQUIP_END) ||
                 o.off >= SUB_FOREIGN)
            logging(a, o.name);
    }

    // The main executable's functions without a known address.
    u32 m = MAIN_FAKES;
    for (const char* n : flow_call_names) {
        logging(m, n);
        m += 0x10;
    }
    size_t i = 0;
#define FLOW_FIXTURE_MAIN(n, f) dll_main_calls.n = MAIN_FAKES + 0x10 * (u32)i++;
    DLL_MAIN_CALLS(FLOW_FIXTURE_MAIN)
#undef FLOW_FIXTURE_MAIN
    answer_main(dll_main_calls.SNDDRV_StartSound.addr, [this](EeCtx* c) {
        sounds.push_back(arg<u16>(c, 0));
        ret(c, 0);
    });

    // Those the flow reaches by address (the task list stays the landed one).
    const std::pair<u32, const char*> by_addr[] = {
        {addr_of::_DISC_RegistReadFile, "_DISC_RegistReadFile"},
        {addr_of::DISC_ReadEndChk, "DISC_ReadEndChk"},
        {addr_of::DISC_GetFifoId, "DISC_GetFifoId"},
        {addr_of::FIFO_GetAddress, "FIFO_GetAddress"},
        {addr_of::FIFO_GetHandle, "FIFO_GetHandle"},
        {addr_of::FIFO_OpenMemory, "FIFO_OpenMemory"},
        {addr_of::SNDDRV_GetStat, "SNDDRV_GetStat"},
        {addr_of::B3D_SetImageTexture, "B3D_SetImageTexture"},
        {addr_of::SWEF_SwEffectTrigger, "SWEF_SwEffectTrigger"},
        {addr_of::EDEF_EndEffectBoot, "EDEF_EndEffectBoot"},
        {addr_of::EDEF_EndEffectQuery, "EDEF_EndEffectQuery"},
        {addr_of::EDEF_EndEffectBreak, "EDEF_EndEffectBreak"},
    };
    // Run as built, the battle reaches the sound state and the screen
    // effects' bodies; the disc and the blocks it reads into stay the
    // fixture's.
    const std::set<u32> built_by_addr = {addr_of::SNDDRV_GetStat, addr_of::SWEF_SwEffectTrigger,
                                         addr_of::EDEF_EndEffectBoot, addr_of::EDEF_EndEffectQuery,
                                         addr_of::EDEF_EndEffectBreak};
    for (auto [a, n] : by_addr)
        if (!built || !built_by_addr.count(a)) logging(a, n);
    answer_main_value(addr_of::DISC_ReadEndChk, 1);
    names_[addr_of::B3D_DelTexture] = "B3D_DelTexture";
    names_[addr_of::RND_Godo0] = "RND_Godo0";
    if (!built)
        fake(
            addr_of::RND_Godo0, [this](EeCtx* c) { ret(c, rnd_next < rnd.size() ? rnd[rnd_next++] : 0u); },
            "RND_Godo0");
}

void FlowFixture::TearDown() {
    dll_main_calls = dll_main_call_defaults;
    BattleWinFixture::TearDown();
}

void FlowFixture::answer(const Off& row, int image, std::function<void(EeCtx*)> fn) {
    u32 a = at(row.off, image);
    fake(a, std::move(fn), name_at(a));
}
void FlowFixture::answer_value(const Off& row, int image, s32 v) {
    answer(row, image, [v](EeCtx* c) { ret(c, v); });
}
u32 FlowFixture::jal_fake(const Off& jal) const {
    for (int image = 0; image < 2; image++) {
        u32 w = ld<u32>(c, at(jal.off, image));
        if ((w >> 26) == 3) {
            u32 t = (w & 0x03FFFFFFu) << 2;
            if (names_.count(t) && names_.at(t) == std::string(jal.name + 4)) return t;
        }
    }
    ADD_FAILURE() << jal.name << " is not a call word of either image";
    return 0;
}
void FlowFixture::answer_jal(const Off& jal, std::function<void(EeCtx*)> fn) { fake(jal_fake(jal), std::move(fn), jal.name + 4); }
void FlowFixture::answer_jal_value(const Off& jal, s32 v) {
    answer_jal(jal, [v](EeCtx* c) { ret(c, v); });
}

std::vector<std::string> FlowFixture::called(size_t from, const std::string& only) const {
    std::vector<std::string> out;
    for (size_t i = from; i < calls.size(); i++) {
        std::string n = name_at(calls[i].addr);
        if (only.empty() || n.rfind(only, 0) == 0) out.push_back(n);
    }
    return out;
}
