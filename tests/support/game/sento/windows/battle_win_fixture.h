// A synthetic battle image carrying the battle windows (and a sub-menu
// image carrying the information window), over the window toolkit's fixture:
// - every function row 0x100 apart from 0x10000, every data row a 0x1000
//   stretch from 0x20000 (a table of its own fixture fills it);
// - the landed task list: frame() advances the vsync count by the frame
//   interval (1) and runs one task pass;
// - the call words of the other battle modules reach logging fakes
//   (callee(row)), answering 0 unless a test or the defaults below give
//   them behaviour with answer();
// - the text calls are recorders (fsf): each call with its integer and
//   float arguments, the printed text formatted from its guest format;
// - the global game data helpers seed the party, members, names and enemy
//   slots.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/main/core/game_boot.h"
#include "game/main/core/glb_data.h"
#include "game/sento/windows/window_funcs.h"
#include "support/game/common/window_kit/win_fixture.h"

// One call of a text function: its name, integer arguments a0.., float
// arguments f12.., and for the printing calls the text as printed.
struct FsfCall {
    std::string fn;
    std::vector<s32> a;
    std::vector<float> f;
    std::string text;
};

class BattleWinFixture : public WinFixture {
public:
    static BattleWinRows bwin_offsets();
    static InfoWinRows infow_offsets();
    static const BattleWinLayout& W;           // the battle image's battle windows
    static const InfoWinLayout& I(int image);  // the information window: battle (0), sub-menu (1)

protected:
    static constexpr u32 IMAGE = 0x200000, FUNC_ROWS = 0x10000, DATA_ROWS = 0x20000, DATA_ROW_BYTES = 0x1000;
    static constexpr u32 CALLEES = 0x000F6000;  // the fakes the call words reach, 0x10 apart
    static constexpr u32 PRIM_COUNT = 1833;

    void SetUp() override;
    std::vector<FuncTabEntry> module_entries(int image) const override;
    u32 image_bytes() const override { return IMAGE; }
    bool fakes_tasks() const override { return false; }

    // The battle image's address of a row, or the sub-menu image's (image 1).
    u32 w(const Off& row) const { return at(row.off, 0); }
    u32 iw(const Off& row, int image = 0) const { return at(row.off, image); }
    // The fake a call word reaches, and behaviour for it.
    u32 callee(const Off& jal) const;
    void answer(const Off& jal, std::function<void(EeCtx*)> fn);
    void answer_value(const Off& jal, s32 v);
    std::vector<FakeCall> calls_of(const Off& jal) const { return calls_to(callee(jal)); }

    // One task pass (after advancing the vsync count by the frame interval),
    // n times.
    void frame(int n = 1);
    // The prims still linked (the toolkit fixture's link byte), in number order.
    std::vector<s32> linked_prims();

    // Text calls, and the texts printed (FSF_Print, FSF_PrintRegion,
    // FSF_PrintNum) in order.
    std::vector<FsfCall> fsf;
    std::vector<FsfCall> fsf_calls(const std::string& fn) const;
    std::vector<std::string> printed() const;
    s32 fsf_camera = 0, fsf_font = 0, fsf_canning = 0, fsf_priority = 0;

    // Global game data.
    void party(std::initializer_list<u8> members);  // battle units 0.. to member numbers (0xFF empty)
    void member(u32 m, u8 chara, s8 charge, u16 tp, s16 hp);
    void pilot_name(u32 chara, const std::string& name);
    void vrek_name(u32 chara, const std::string& name);
    void no_enemies();
    void enemy(u32 slot, u16 number, u32 hp, s8 charge = 0, u16 chara_bits = 0, u32 vrek_bits = 0);

private:
    std::string format(EeCtx* c, u32 fmt, int first_arg);
};
