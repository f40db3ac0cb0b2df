// Two synthetic images carrying the battle unit data and the battle
// calculation: a battle image and a sub-menu image at two bases (the
// sub-menu copy carries the unit data alone). Every row of the layout gets
// a stretch of ROW_BYTES in the image (functions, module data, tables and
// call words alike; labels at their distance from their function), so a
// test fills a table at `at(S.X)` and calls a function at `fn(S.X)`; the
// turn's two result tables have room of their own past the other rows.
// Global game data starts empty: no party slot, no member, no enemy; the
// game mode is the battle's (5). Fakes stand at the rows and addresses of
// the other modules the code calls: `LDVREK_CheckEnemyVREK` answers
// `enemy_vrek_kind[v]` (0 unless set), `Sento_GetSentoTurn` answers `turn`,
// `SubWinNaibu_ItemUse` logs (calls_to(fn(U.SubWinNaibu_ItemUse, 1))),
// `Sento_GetShagekiChk` answers `shooting_charge[id]`. The block manager
// runs on memory of its own (the AI's work area comes from it).
// The game's `RND_Godo0` runs on its real seed: `seed_draw(r)` makes r its
// next value; `script_draws({...})` replaces it by a list of values.
//
//     class HpTest : public SentoFixture {};
//     TEST_F(HpTest, EnemyHpClamps) {
//         enemy(0, 4, 50000);
//         EXPECT_EQ(run(S.Naibu_HpZogen, {6, (u32)-40000}), ...);
//     }
#pragma once
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>

#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_funcs.h"
#include "game/sento/calc/calc_funcs.h"
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/sequences/sequence_funcs.h"
#include "game/sento/presentation/present_funcs.h"
#include "game/sento/stage/stage_funcs.h"
#include "game/sento/sento_records.h"
#include "game/sento/units/unit_funcs.h"
#include "support/game/game_fixture.h"

class SentoFixture : public GameFixture {
public:
    // The battle image's and the sub-menu image's layouts.
    static const SentoLayout& S;
    static const SentoLayout& U;

protected:
    static constexpr u32 SENTO_BASE = 0x600000, IMAGE_BYTES = 0xC00000, SUB_BASE = 0x1800000, SUB_IMAGE_BYTES = 0x200000;
    // Scratch for records a test passes (commands, results, lists).
    static constexpr u32 SCRATCH = 0x1A00000, SCRATCH_END = 0x1B00000;
    static constexpr u32 RND_SEED = 0x437DD0;
    // The block manager's memory.
    static constexpr u32 FIFO_BASE = 0x1B00000, FIFO_BYTES = 0x100000;

    void SetUp() override;
    void TearDown() override;

    // A row's address in the battle image (image 0) or the sub-menu image (1).
    static u32 at(const Off& row, int image = 0);
    static u32 fn(const Off& row, int image = 0) { return at(row, image); }
    const SentoLayout& L(int image) const { return image ? U : S; }
    // Calls the function of a row with up to eight arguments; its result.
    s32 run(const Off& row, std::initializer_list<u32> args = {}, int image = 0);
    s32 run_at(u32 addr, std::initializer_list<u32> args = {});
    // A zeroed stretch of scratch of `bytes` (a fresh one each call).
    u32 scratch(u32 bytes);

    // Global game data. A party unit: slot (0-5) holds member record
    // `member`, whose character is `chara`.
    void party(u32 slot, u32 member, u8 chara, s16 hp = 100, s16 tp = 50, s8 charge = 0);
    // An enemy unit in enemy slot e (unit 6 + e): its enemy number, kind
    // record pointing at the enemy's Vrek and pilot records.
    void enemy(u32 e, u16 enemy_no, s32 hp = 1000, u16 vrek_no = 0, u16 pilot_no = 0, s16 tp = 50, s8 charge = 0);
    // The battle work's record in an image.
    u32 work(int image = 0) const { return at(L(image).SentoNaibu_Work, image); }

    // A jump table of the image filled as the image holds it: entry
    // first + j holds the address of the case label of number numbers[j]
    // (labels[number - 1]), in the battle image (0) or the sub-menu image (1).
    template <class R, size_t N>
    void jump_table(const Off& table, const Off R::* const (&labels)[N], std::initializer_list<u32> numbers,
                    u32 first = 0, int image = 0) {
        u32 j = first;
        for (u32 n : numbers) wr32(c, at(table, image) + 4 * j++, label_of(labels, n, image));
    }
    // The address of the case label of number n.
    template <class R, size_t N>
    static u32 label_of(const Off R::* const (&labels)[N], u32 n, int image = 0) {
        EXPECT_TRUE(n >= 1 && n <= N) << "no case " << n;
        return n >= 1 && n <= N ? at(S.*labels[n - 1], image) : 0;
    }

    // A word as a stop names it: eight upper-case hex digits.
    static std::string hex8(u32 v) {
        char b[9];
        std::snprintf(b, sizeof b, "%08X", v);
        return b;
    }

    // Random draws. Scripted draws fail the test when one more is drawn or
    // one is left untaken. BLGF_Rand(low, high) gives low + k for the draw
    // rand_draw(k) (k < high - low + 1).
    void seed_draw(u32 r);
    void script_draws(std::initializer_list<u32> values);
    static constexpr u32 rand_draw(u32 k) { return 2 * k; }
    std::deque<u32> scripted;

    s16 turn = 0;
    std::map<u16, s32> enemy_vrek_kind;
    std::map<u16, s32> shooting_charge;  // Sento_GetShagekiChk's answers by charge id (0 unless set)

private:
    u32 next_scratch_ = SCRATCH;
};
