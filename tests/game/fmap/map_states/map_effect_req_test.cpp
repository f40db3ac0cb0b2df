/*
 * Follows an effect request from its set-up through fade, sound, message and blur to the common
 * event, and from there to the next map or back to the running state. The answers of the faked
 * services come from fixture members, so a test changes them between frames to hold or release a
 * step. A request is written to memory first, then the state routine is stepped on a work record.
 * Further tests call the set-up and destination routines directly to check the tables behind them.
 */
#include <gtest/gtest.h>

#include "game/dll_main_calls.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {
using W = CMMF_MainWork;

class EffectReqTest : public MapStateFixture {
protected:
    static constexpr u32 HOOK = TEST_DATA + 0x1000;
    // The fakes read these when called. The initial values let every wait pass at once: the fade
    // is over, the ADX data is read, the message is closed and the sound is idle.
    s32 fade = 0, adx_done = 1, msg_open = 0, sound_stat = 0, screen_effect = 0, area_index = 0;
    float blend = 0;

    void SetUp() override {
        MapStateFixture::SetUp();
        host_event_vars();
        // The call at this import site is pointed at a test address, where a fake can record the
        // arguments passed to the hook.
        put_jal(at(M.CMMF_EncImportHook_jal), HOOK);
        fake(HOOK);
        fake(addr_of::SWEF_FadeIn);
        fake(addr_of::SWEF_FadeSync, [this](EeCtx* c) { ret(c, fade); });
        fake(addr_of::SWEF_BlurStart);
        fake(addr_of::SWEF_BlurParam_GetBlend, [this](EeCtx* c) { ret(c, blend); });
        // Sound numbers 139 to 251 are reported as format 1, which sends the request with sound
        // 150 through the ADX loading calls. The -1 of a request without sound arrives as 65535
        // and gets 0.
        fake(dll_main_calls.SNDDRVN_GetPlayFml.addr,
             [](EeCtx* c) { ret(c, arg<u16>(c, 0) >= 139 && arg<u16>(c, 0) <= 251 ? 1 : 0); });
        fake(dll_main_calls.SNDDRV_ReadAdxData.addr);
        fake(dll_main_calls.SNDDRV_ReadAdxDataEndChk.addr, [this](EeCtx* c) { ret(c, adx_done); });
        fake(dll_main_calls.SNDDRV_RegistSndData_USR.addr);
        fake(dll_main_calls.SNDDRV_DelAdxData.addr);
        fake(addr_of::SNDDRV_StartSound);
        fake(addr_of::SNDDRV_StopSound);
        fake(addr_of::SNDDRV_GetStat, [this](EeCtx* c) { ret(c, sound_stat); });
        fake(at(M.EVMF_SetInsVal));
        fake(at(M.EVMF_SetMsg), [this](EeCtx* c) { ret(c, msg_open); });
        for (const Off* r : {&M.FMAP_TaskDispOn, &M.FMAP_TaskDispOff, &M.lf_set_disp_chunk, &M.FMAP_EncountHendou,
                             &M.CMMF_SetNextLocation, &M.screen_effect_start})
            fake(at(*r));
        fake(at(M.SeffRows::query), [this](EeCtx* c) { ret(c, screen_effect); });
        fake(at(M.CMMF_GetAreaIndex), [this](EeCtx* c) { ret(c, area_index); });
        // Four destination rows and three area entry rows make indices 3 and 2 the last valid
        // ones; the destination test steps just past both.
        fmap_map_state.CMMF_EffectDestRows.off = 4;
        fmap_map_state.CMMF_AreaEntryRows.off = 3;
        // Blur preset 9's row settles below 0.5.
        wr32(c, at(M.CMMF_EffectBlurTable) + 44, float_bits(0.5f));
    }
    // Fills the fields the tests vary: the destination index at +4, the kind at +6 and the sound
    // at +8, where -1 stands for no sound.
    void request(u8 kind, s16 sound, u16 dest = 1) {
        u32 r = at(M.CMMF_EffectReq);
        wr16(c, r + 2, 0x22), wr16(c, r + 4, dest), wr8(c, r + 6, kind), wr16(c, r + 8, (u16)sound);
        wr16(c, r + 10, 0xFFFF);
    }
    // Destination row i of a table: kind, map number, entrance.
    void dest(u32 table, u32 i, s16 kind, u16 map, s16 entrance) {
        u32 row = table + 16 * i;
        wr16(c, row, (u16)kind), wr16(c, row + 2, map), wr16(c, row + 4, (u16)entrance);
    }
    // Runs one frame; the result is 1 while the state goes on and 0 when it hands over.
    s32 step(u32 w) { return run(M.CMMF_StateEffectReq, {w}); }
};

TEST_F(EffectReqTest, BlurPresetAndEncounterChangeByKind) {
    u32 enc = at(M.CMMF_EffectEncTable);
    // Each word packs two signed halfwords, the low one first: 0x00020001 is 1, 2 and 0xFFF90007
    // is 7, -7. Kind 3 takes the first four values and kind 4 the next four.
    put_words(enc, {0x00020001, 0x00040003, 0x00060005, 0xFFF90007});
    struct Case {
        u8 kind;
        s32 preset;
        std::vector<u32> enc;
    } cases[] = {{1, 9, {}}, {2, 10, {}}, {3, 12, {1, 2, 3, 4}}, {4, 13, {5, 6, 7, (u32)-7}}, {5, -1, {}}, {0, -1, {}}};
    for (const Case& k : cases) {
        calls.clear();
        request(k.kind, -1);
        EXPECT_EQ(run(M.CMMF_EffectSetup), k.preset) << (int)k.kind;
        // The game's own function and the import hook must receive the same four numbers, or
        // neither is called. The size is asserted before got[0] is read.
        for (u32 fn : {at(M.FMAP_EncountHendou), HOOK}) {
            auto got = calls_to(fn);
            ASSERT_EQ(got.size(), k.enc.empty() ? 0u : 1u) << (int)k.kind;
            for (u32 i = 0; i < k.enc.size(); i++) EXPECT_EQ((u32)got[0].a[i], k.enc[i]);
        }
    }
}

TEST_F(EffectReqTest, AKindOneRequestWithAnAdxSoundPlaysThroughToTheCommonEvent) {
    request(1, 150, 2);
    // The request names destination 2, so its map 44 and entrance 7 must turn up in the work
    // record at the end.
    dest(at(M.CMMF_EffectDestTable), 2, 0, 44, 7);
    u32 w = main_work();
    W::flags.set(c, w, 0x20000000);
    EXPECT_EQ(step(w), 1);
    EXPECT_EQ(W::blur_preset.get(c, w), 9);
    EXPECT_EQ(W::flags.get(c, w), 0u);
    EXPECT_EQ(calls_to(dll_main_calls.SNDDRV_ReadAdxData.addr).size(), 1u);
    ASSERT_EQ(calls_to(addr_of::SWEF_FadeIn).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SWEF_FadeIn)[0].a[0], 48u);
    // Fade, ADX data and message each hold step 1.
    fade = 1, adx_done = 0, msg_open = 1;
    // All three hold at first and one is released after each pass, so the last pass is held by the
    // message alone. The ADX answer works the other way round, with 0 as the holding value, so the
    // flip releases it as well.
    for (s32* hold : {&fade, &adx_done, &msg_open}) {
        step(w);
        EXPECT_EQ(W::step.get(c, w), 1);
        *hold = *hold == 0 ? 1 : 0;
    }
    step(w);
    EXPECT_EQ(W::step.get(c, w), 2);
    EXPECT_EQ(calls_to(dll_main_calls.SNDDRV_RegistSndData_USR.addr).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound).size(), 1u);
    blend = 0.9f;
    for (int n = 0; n < 9; n++) step(w);
    EXPECT_EQ(W::step.get(c, w), 2);  // eight frames, then the blend above 0.5 + 0.3
    // The limit itself counts as settled: 0.5 + 0.3 = 0.8 ends the step, and by then the sound has
    // been told to stop.
    blend = 0.8f;
    step(w);
    EXPECT_EQ(W::step.get(c, w), 6);
    EXPECT_EQ(calls_to(addr_of::SNDDRV_StopSound).size(), 1u);
    // Step 6 waits until the stopped sound reports 0. The ADX data is deleted by the time the
    // state hands over, so the data outlasts its playback.
    sound_stat = 2;
    step(w);
    EXPECT_EQ(W::step.get(c, w), 6);
    sound_stat = 0;
    EXPECT_EQ(step(w), 0);
    EXPECT_EQ(calls_to(dll_main_calls.SNDDRV_DelAdxData.addr).size(), 1u);
    EXPECT_EQ(W::state.get(c, w), 7);
    EXPECT_EQ(W::step.get(c, w), 0);
    // The bit 0x80000 marks the way to the common event and 0x40000 a destination that was found;
    // the test without a destination ends with 0x80000 alone.
    EXPECT_EQ(W::flags.get(c, w), 0xC0000u);
    EXPECT_EQ(W::event_bits.get(c, w), 1);
    EXPECT_EQ(W::dest_map_no.get(c, w), 44);
    EXPECT_EQ(W::dest_entrance.get(c, w), 7);
}

TEST_F(EffectReqTest, WithoutBlurOrSoundTheMessageLeadsStraightOn) {
    request(5, -1);
    u32 w = main_work();
    step(w);
    EXPECT_EQ(step(w), 0);  // message closed, no blur: common event
    EXPECT_EQ(W::state.get(c, w), 7);
    EXPECT_EQ(W::flags.get(c, w), 0x80000u);
    EXPECT_TRUE(calls_to(addr_of::SWEF_BlurStart).empty());

    request(2, -1);
    // Kind 2 takes its destination from the area entry table, in the row of the current area
    // index, not from the request.
    area_index = 1;
    dest(at(M.CMMF_AreaEntryTable), 1, 1, 9, 3);
    w = main_work();
    step(w), step(w);
    EXPECT_EQ(W::step.get(c, w), 2);
    // The blend is 0 and so already settled, yet the step lasts eight frames before it may end on
    // the ninth.
    for (int n = 0; n < 8; n++) step(w);
    EXPECT_EQ(step(w), 0);  // blur settled, no sound: no step 6
    EXPECT_EQ(W::state.get(c, w), 7);
    EXPECT_EQ(W::flags.get(c, w), 0xC0000u);
    EXPECT_TRUE(calls_to(addr_of::SNDDRV_StopSound).empty());
}

TEST_F(EffectReqTest, AfterTheCommonEvent) {
    GlbMapNo.set(c, 30);
    wr32(c, at(M.CMMF_MapKind), 1);
    // Both kinds that differ from the current kind 1 lead to state 1 with reason 4 plus the kind:
    // 0 gives 4 and 2 gives 6. The same kind leads to state 10, where 0x10000 is set only if the
    // previous map, here 29, differs from the current map 30.
    struct Case {
        const char* what;
        u32 flags;
        s32 closing;
        s16 kind;
        s32 prev;
        s16 state;
        u32 flags_after;
        s16 reason;
    } cases[] = {
        {"no destination", 0x80000, 0, 1, 30, 2, 0, 0},
        {"same kind, other map", 0xC0000, 0, 1, 29, 10, 0x10000, 0},
        {"same kind and map", 0xC0000, 0, 1, 30, 10, 0, 0},
        {"to a field map", 0xC0000, 0, 0, 30, 1, 0, 4},
        {"to a dungeon", 0xC0000, 0, 2, 30, 1, 0, 6},
        {"closing message", 0xC0000, 1, 1, 30, 2, 0, 0},
    };
    for (const Case& k : cases) {
        calls.clear();
        vars[77] = k.closing;
        wr32(c, at(M.CMMF_PrevMapNo), (u32)k.prev);
        u32 w = main_work();
        W::flags.set(c, w, k.flags);
        W::state.set(c, w, 8);
        W::dest_kind.set(c, w, k.kind);
        // State 2 marks the cases that stay on the map, so no next location may be set for them.
        bool moved = k.state != 2;
        s32 r = step(w);
        // Without a destination one frame is enough. A closing message takes one more through step
        // 5.
        if (k.flags == 0x80000) {
            EXPECT_EQ(r, 0) << k.what;
        } else if (k.closing) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(W::step.get(c, w), 5);
            EXPECT_EQ(step(w), 0);
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(W::step.get(c, w), 4);
            // A running screen effect holds step 4. Once it ends the state changes, but the
            // routine still returns 1, unlike on the paths that stay.
            screen_effect = 1;
            EXPECT_EQ(step(w), 1);
            EXPECT_EQ(W::step.get(c, w), 4) << k.what;
            screen_effect = 0;
            EXPECT_EQ(step(w), 1);
        }
        EXPECT_EQ(W::state.get(c, w), k.state) << k.what;
        EXPECT_EQ(W::flags.get(c, w), k.flags_after) << k.what;
        EXPECT_EQ(W::exit_reason.get(c, w), k.reason) << k.what;
        EXPECT_EQ(calls_to(at(M.CMMF_SetNextLocation)).size(), moved ? 1u : 0u) << k.what;
        // The map being left is saved in variable 19.
        if (moved) EXPECT_EQ(vars[19], 30);
        if (k.closing) {
            ASSERT_EQ(calls_to(at(M.EVMF_SetMsg)).size(), 1u);
            EXPECT_EQ(calls_to(at(M.EVMF_SetMsg))[0].a[0], 0x127Fu);
        }
    }
}

TEST_F(EffectReqTest, DestinationsAndTheEntranceSwap) {
    // The event record lies inside the work record, and the routine fills it in place.
    u32 rec = main_work() + W::event_rec;
    // Kind 1: the destination, and the position unless variable 91 keeps it.
    request(1, -1, 3);
    dest(at(M.CMMF_EffectDestTable), 3, 2, 120, -1);
    u32 pos = at(M.CMMF_EffectPosTable) + 24 * 3;
    for (u32 k = 0; k < 6; k++) wr32(c, pos + 4 * k, float_bits(1.5f + (float)k));
    // With variable 91 set the destination is still reported as found, but the ship's place stays
    // 0.
    vars[91] = 1;
    EXPECT_EQ(run(M.CMMF_EffectGetLocation, {rec}), 1);
    EXPECT_EQ(GlbShipPlace.get(c, 0), 0.0f);
    vars[91] = 0;
    EXPECT_EQ(run(M.CMMF_EffectGetLocation, {rec}), 1);
    EXPECT_EQ(rd8(c, rec), 1);
    EXPECT_EQ((s16)rd16(c, rec + 4), 2);
    EXPECT_EQ(rd16(c, rec + 6), 120);
    EXPECT_EQ((s16)rd16(c, rec + 8), -1);
    // The last of the six floats, 1.5 + 5, shows that the whole position was copied.
    EXPECT_EQ(GlbShipPlace.get(c, 5), 6.5f);

    // An index past the table names no destination.
    request(1, -1, 4);
    // The kind byte was 1 after the runs above, so reading 0 shows that a failed lookup clears it.
    EXPECT_EQ(run(M.CMMF_EffectGetLocation, {rec}), 0);
    EXPECT_EQ(rd8(c, rec), 0);
    request(2, -1);
    // Index 3 lies just past the three entry rows and -1 just before them; both name no
    // destination, and neither does kind 3.
    area_index = 3;
    EXPECT_EQ(run(M.CMMF_EffectGetLocation, {rec}), 0);
    area_index = -1;
    EXPECT_EQ(run(M.CMMF_EffectGetLocation, {rec}), 0);
    request(3, -1);
    EXPECT_EQ(run(M.CMMF_EffectGetLocation, {rec}), 0);

    // Kind 2: entrances 3506..3527 go by the swap table.
    request(2, -1);
    area_index = 0;
    u32 swap = at(M.CMMF_EntranceSwapTable);
    // The table holds one code address for each entrance from 3506, four bytes apart, so 3506 uses
    // entry 0 and 3527 entry 21. These two cases reach one swapping and one keeping branch.
    wr32(c, swap + 4 * 0, at(M.CMMF_EffectGetLocation_swap));
    wr32(c, swap + 4 * 21, at(M.CMMF_EffectGetLocation_keep));
    // Entrance 3506 is replaced when the kept entrance is 3533 but not when it is 3534. Entrance
    // 3505 lies below the table's range and passes through unchanged.
    struct Case {
        s16 entrance;
        u16 kept;
        s16 want;
    } cases[] = {{3506, 3533, 3533}, {3506, 3534, 3506}, {3527, 3510, 3527}, {3505, 3510, 3505}};
    for (const Case& k : cases) {
        dest(at(M.CMMF_AreaEntryTable), 0, 1, 5, k.entrance);
        GlbKeptEntranceNo.set(c, k.kept);
        EXPECT_EQ(run(M.CMMF_EffectGetLocation, {rec}), 1);
        EXPECT_EQ((s16)rd16(c, rec + 8), k.want) << k.entrance << " " << k.kept;
    }
}

TEST_F(EffectReqTest, StepsPastTheLastDoNothing) {
    u32 w = main_work();
    // Step 6 is the last one with work to do, so 7 must leave both state and step as they are
    // while the routine keeps returning 1.
    W::step.set(c, w, 7);
    W::state.set(c, w, 8);
    EXPECT_EQ(step(w), 1);
    EXPECT_EQ(W::state.get(c, w), 8);
    EXPECT_EQ(W::step.get(c, w), 7);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
