// A synthetic battle image carrying the battle main flow and a sub-menu
// image carrying the sub-menu core, over the battle windows' fixture:
// - the flow's and the sub-menu's function rows 0x100 apart, their data
//   rows 0x1000 apart after them (the battle event data buffer a stretch of
//   its own);
// - every other battle module's rows (battle windows, units, calculation,
//   enemy AI, stage, presentation, playback, action sequences; the first
//   four run as built with real_battle()) and the
//   sub-menu's states, encyclopedia and windows (unless a fixture runs
//   them) and its neighbouring windows are logging fakes answering
//   0 unless a test gives them behaviour (answer());
// - the call words ("jal ..." rows) reach logging fakes of their own;
// - the main executable's functions without an address (dll_main_calls)
//   are logging fakes, and so are those the flow reaches by address except
//   the task list, which is the landed one; RND_Godo0 answers `rnd` in turn
//   (then 0).
#pragma once
#include <map>

#include "game/sento/flow/flow_funcs.h"
#include "game/common/choice_window/choice_window.h"
#include "game/sub/menu/menu_funcs.h"
#include "game/sub/menu/state_funcs.h"
#include "game/sub/windows/windows_funcs.h"
#include "game/sub/equipment/equip_funcs.h"
#include "support/game/sento/windows/battle_win_fixture.h"

// Where the fixture puts the rows (image offsets) and its fakes.
namespace flow_fixture {
constexpr u32 FOREIGN = 0x500000;      // image 0: the other battle modules' rows
constexpr u32 SUB_FOREIGN = 0x700000;  // image 1: the unit data's rows (outside the image, so
                                       // their fakes' names are not taken for the image's)
constexpr u32 FOREIGN_STEP = 0x200;
constexpr u32 EVENT_DATA = 0x400000;   // image 0: the battle event data buffer
constexpr u32 MAIN_FAKES = 0x000F7000, JAL_FAKES = 0x000F8000;
}  // namespace flow_fixture

// The function table of the unit data, the calculation and the enemy AI
// over the flow layout's rows of them (battle_flow_logic.cpp), their bodies
// reading the image at `base`; offsets taken from `from`.
std::vector<FuncTabEntry> flow_fixture_logic_entries(const SentoFlowLayout& F, const u32* base, u32 from);

class FlowFixture : public BattleWinFixture {
public:
    static const SentoFlowLayout& F;  // the battle image's flow
    static const SubMenuLayout& S;    // the sub-menu image's core, states and windows
    static const ChoiceWinLayout& K;  // the sub-menu image's choice window

protected:
    // Whether the sub-menu's states and encyclopedia, and its information
    // and selection windows (with the choice window), run as built; else
    // they are logging fakes, as the core's tests script them.
    virtual bool real_states() const { return false; }
    virtual bool real_windows() const { return false; }
    // Whether the equipment set-up, status and list windows (with the
    // dialogs and the yes-no box) run as built.
    virtual bool real_equipment() const { return false; }
    // Whether the battle runs as built: the battle windows, the unit data,
    // the calculation and the enemy AI run their bodies, the call words
    // among them reach their functions, and the game's RND_Godo0 draws;
    // else they are logging fakes.
    virtual bool real_battle() const { return false; }

    void SetUp() override;
    void TearDown() override;
    std::vector<FuncTabEntry> module_entries(int image) const override;

    // The address of a row in the battle image (f) or the sub-menu image (s).
    u32 f(const Off& row) const { return at(row.off, 0); }
    u32 s(const Off& row) const { return at(row.off, 1); }
    // Behaviour for a faked function row of an image (0 battle, 1 sub-menu).
    void answer(const Off& row, int image, std::function<void(EeCtx*)> fn);
    void answer_value(const Off& row, int image, s32 v);
    std::vector<FakeCall> row_calls(const Off& row, int image = 0) const { return calls_to(at(row.off, image)); }
    // The presentation as the battle fixtures stand in for it: its data
    // loaded at once, each playback running for two polls.
    void answer_presentation() {
        answer_value(F.SEM_CheckEndLoadSentoData, 0, 1);
        answer_value(F.SEM_CheckEndSentoEnshutsu, 0, 1);
        answer(F.SEM_PlaySentoEnshutsu, 0, [this](EeCtx* c) {
            playback_polls = 2;
            ret(c, 0);
        });
        answer(F.SEM_StopSentoEnshutsu, 0, [this](EeCtx* c) {
            playback_polls = 0;
            ret(c, 0);
        });
        answer(F.SEM_GetSentoEnshutsuPlayStat, 0,
               [this](EeCtx* c) { ret(c, playback_polls > 0 ? (playback_polls--, 1) : 0); });
    }
    s32 playback_polls = 0;
    // Behaviour for a call word's fake, and its calls.
    u32 jal_fake(const Off& jal) const;
    void answer_jal(const Off& jal, std::function<void(EeCtx*)> fn);
    void answer_jal_value(const Off& jal, s32 v);
    std::vector<FakeCall> jal_calls(const Off& jal) const { return calls_to(jal_fake(jal)); }
    // Behaviour for a main-executable function, by address (dll_main_calls.X.addr
    // or a sflow_ext address).
    void answer_main(u32 addr, std::function<void(EeCtx*)> fn) { fake(addr, std::move(fn), name_at(addr)); }
    void answer_main_value(u32 addr, s32 v) {
        answer_main(addr, [v](EeCtx* c) { ret(c, v); });
    }

    // The names of the fakes called since `from` (an index into calls), in
    // order; with `only` set, just those whose name begins with it.
    std::vector<std::string> called(size_t from = 0, const std::string& only = "") const;
    const char* name_at(u32 addr) const;

    // The scripted draws of RND_Godo0.
    std::vector<u32> rnd;
    size_t rnd_next = 0;

private:
    std::map<u32, std::string> names_;
};
