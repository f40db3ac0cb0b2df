// Screen effects and light filters of the map modules: the effect and filter
// records, the module layout their code reads every offset from, and the
// bodies shared by the field, town and third map modules (each carries the
// same code at its own offsets with its own tables).
#pragma once
#include "game/fmap/map_images.h"
#include "game/dll_main_calls.h"
#include "game/fmap/messages/msf_form.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"

// ESEFWork: the 132-byte work area of one screen-effect task.
struct ESEFWork {
    // seff_start_body asks SYS_RgstTask for this many bytes and clears them a word at a time, so
    // the size has to stay a multiple of 4 and has to grow with any field added past flags.
    static constexpr u32 SIZE = 132;
    static constexpr Field<u32> row{0};
    // Start sets this to -1 after the clearing, because 0 would read as a camera slot. Release
    // compares it across the running effects to find out whether the camera is still shared.
    static constexpr Field<s32> camera{4};
    // Handed to EVMF_SetCamera when effect 27, the letterbox, is stopped by its number. It must be
    // read before the stop deletes the task that owns this work area.
    static constexpr Field<s32> savedCamera{8};
    static constexpr Field<s32> prim{12};
    // The two elements lie back to back: 16 + 52 = 68, and 68 + 52 = 120, where step begins. A
    // stop removes both of them, and the query of effects 11 to 19 looks at the colours of elem0.
    static constexpr u32 elem0 = 16, elem1 = 68;  // MSF_2DElem, 52 bytes each
    // Index into the kind's step table. It is read afresh before each step call, so a step can
    // store a new index, answer something other than 1 and have the next step run in the same
    // pass.
    static constexpr Field<s16> step{120};
    static constexpr Field<s16> state{122};
    // The key by which a running effect is found, from 0 to 50. Start refuses a number that is
    // already in the table, so one number never has two tasks, and release relies on this to tell
    // its own work area from the others.
    static constexpr Field<s16> number{124};
    static constexpr Field<s16> counter{126};
    // Pausing changes the top bit alone and keeps the other bits. The halfword ends at 130, and
    // two bytes of padding bring the record to 132.
    static constexpr Field<u16> flags{128};
};
// Neither the task body nor the step loop tests this bit; both go on calling while it is set, so
// holding an effect still is left to its steps.
constexpr u16 ESEF_PAUSED = 0x8000;

// SWEFLightFilter: a light filter's parameters, 36 bytes.
struct SWEFLightFilter {
    static constexpr u32 SIZE = 36;
    static constexpr Field<float> x{0}, y{4}, z{8};
    static constexpr Field<float> size{12};
    static constexpr Field<float> length{16};
    static constexpr Field<float> angle{20};
    // Plain offsets of two four-byte colours, not Field accessors: colA fills 24 to 27 and colB 28
    // to 31, right up to kind.
    static constexpr u32 colA = 24, colB = 28;
    static constexpr Field<u8> kind{32};
    static constexpr Field<u8> blend{33};
    // The last halfword, 34 + 2 = 36, which closes the record with no padding.
    static constexpr Field<s16> link{34};
};

// ESEFLFilterWork: the 48-byte work area of one light-filter task.
struct ESEFLFilterWork {
    static constexpr u32 SIZE = 48;
    // The first named field comes after 36 bytes, the size of one SWEFLightFilter. From here the
    // fields run without a gap to 48, so none can be widened without moving those behind it.
    static constexpr Field<u32> prims{36};  // the slot's row of the prim table
    static constexpr Field<s16> slot{40};
    static constexpr Field<u16> flags{42};
    static constexpr Field<u16> kind{44};
    static constexpr Field<s16> state{46};
};
// The same bit value as ESEF_PAUSED but kept in another record's flags, so the two constants are
// not interchangeable in meaning.
constexpr u16 LFILTER_HIDDEN = 0x8000;
constexpr u32 LFILTER_SLOTS = 7, LFILTER_PRIMS = 32;

// ---- The effects' rows in an image that carries them ----------------------------------

// Every function, global and table of the screen effects and light filters,
// each named once, and the rows of the event and camera code they call,
// which is not translated yet; an image's table (game/<module>/<module>_offsets.h)
// gives the offsets it knows.
struct SeffRows {
    Off screen_effect_start{"ESEF_ScreenEffectStart"};
    Off screen_effect_stop{"ESEF_ScreenEffectStop"};
    Off query{"ESEF_ScreenEffectQuery"};
    Off pause{"ESEF_ScreenEffectPause"};
    Off find_effect{"ESEF_FindEffect"};
    Off use_camera{"ESEF_UseCamera"};
    Off free_camera{"ESEF_FreeCamera"};
    Off release_camera{"ESEF_ReleaseCamera"};
    Off screen_effect_task{"ESEF_ScreenEffectTask"};
    Off color_fade_main{"ESEF_ColorFadeMain"};
    Off freeze_fade_main{"ESEF_FreezeFadeMain"};
    Off blur_main{"ESEF_BlurMain"};
    Off shake_main{"ESEF_ShakeMain"};
    Off letterbox_main{"ESEF_LetterboxMain"};
    Off switch_main{"ESEF_SwitchMain"};
    Off gradient_main{"ESEF_GradientMain"};
    Off color_fade_step{"ESEF_ColorFadeStep"};
    Off freeze_fade_step{"ESEF_FreezeFadeStep"};
    Off letterbox_step{"ESEF_LetterboxStep"};
    Off gradient_step{"ESEF_GradientStep"};
    Off blur_step{"ESEF_BlurStep"};
    Off shake_step{"ESEF_ShakeStep"};
    Off switch_step{"ESEF_SwitchStep"};
    Off lf_make{"ESEF_LFilterMake"};
    Off lf_make_chunk{"ESEF_LFilterMakeChunk"};
    Off lf_query{"ESEF_LFilterQuery"};
    Off lf_get_data{"ESEF_LFilterGetData"};
    Off lf_set_data{"ESEF_LFilterSetData"};
    Off lf_set_disp{"ESEF_LFilterSetDisp"};
    Off lf_set_disp_chunk{"ESEF_LFilterSetDispChunk"};
    Off lf_remove{"ESEF_LFilterRemove"};
    Off lf_make_for_battle{"ESEF_LFilterMakeForBattle"};
    Off lf_make_for_event_btl{"ESEF_LFilterMakeForEventBtl"};
    Off lf_set_battle_row{"ESEF_LFilterSetBattleRow"};
    Off unlink_prim{"ESEF_UnlinkPrim"};
    Off lf_task{"ESEF_LFilterTask"};
    Off project_point{"ESEF_ProjectPoint"};
    Off setup_prim{"ESEF_SetupPrim"};
    Off lf_glow{"ESEF_LFilterGlow"};
    Off lf_beam{"ESEF_LFilterBeam"};
    Off lf_screen{"ESEF_LFilterScreen"};
    Off lf_clip_segment{"ESEF_LFilterClipSegment"};
    Off lf_shade_inner{"ESEF_LFilterShadeInner"};
    Off evmf_get_camera{"EVMF_GetCamera"};
    // Called with a camera number on the letterbox's stop by number; the stop of all effects
    // passes over the letterbox and so never gets here.
    Off evmf_set_camera{"EVMF_SetCamera"};
    Off cmmf_get_sw_effect_info{"CMMF_GetSwEffectInfo"};
    // Five words, each the address of a task record or 0 for a free slot. The second word of a
    // task record leads to its ESEFWork.
    Off effect_table{"ESEF effect table"};
    // One routine address for each effect number, 0 to 50, so 51 words: number 27 is read at byte
    // 4 * 27 = 108. The routine receives the task record, not the work area.
    Off dispatch_table{"ESEF dispatch table"};
    // This and the six step tables below hold routine addresses indexed by ESEFWork::step. A step
    // receives the work area and answers 1 to end the frame's run; after any other answer the loop
    // yields through preempt and calls again.
    Off color_fade_steps{"ESEF colour fade step table"};
    Off freeze_fade_steps{"ESEF freeze-frame step table"};
    Off blur_steps{"ESEF blur step table"};
    Off shake_steps{"ESEF shake step table"};
    Off letterbox_steps{"ESEF letterbox step table"};
    Off switch_steps{"ESEF switch step table"};
    Off gradient_steps{"ESEF gradient step table"};
    Off color_fade_rows{"ESEF colour fade rows"};
    Off freeze_rows{"ESEF freeze-frame rows"};
    Off gradient_rows{"ESEF gradient rows"};
    Off blur_rows{"ESEF blur rows"};
    Off bar_colour{"ESEF letterbox bar colour"};
    Off freeze_callback{"ESEF freeze-frame copy callback"};
    Off freeze_packet{"ESEF freeze-frame copy packet"};
    Off shake_look_at{"ESEF shake look-at record"};
    Off shake_up{"ESEF shake up vector"};
    Off lf_table{"ESEF light-filter table"};
    Off lf_prim_table{"ESEF light-filter prim table"};
    Off lf_step_table{"ESEF light-filter step table"};
    Off battle_rows{"ESEF battle tint rows"};
    Off event_battle_rows{"ESEF event-battle tint rows"};
};
// What the effects' bodies read: the module, their rows and the form layer's.
struct SeffLayout : DllLayout, SeffRows, MsfFormRows {};

// Takes the last free slot, since the search does not stop at the first: with slots 0, 1 and 3
// free it uses 3. A negative number is refused by the same unsigned comparison that refuses those
// above 50, and a full table also answers 0.
void seff_start_body(EeCtx* c, const SeffLayout& L);
// With -1 it answers 1 even if nothing was running. Effects 21 to 23 also have their blur stopped,
// with mode 1 on a stop of all and 2 on a stop by number.
void seff_stop_body(EeCtx* c, const SeffLayout& L);
// For 11 to 19 the answer turns to 0 once the alpha byte of the first colour is 255, though the
// task still holds its slot. A 0 here therefore does not mean that start would accept the number.
void seff_query_body(EeCtx* c, const SeffLayout& L);
void seff_pause_body(EeCtx* c, const SeffLayout& L);
// Answers the slot's address and not the task's, so that a stop can clear the slot; other callers
// load the task through it.
void seff_find_effect_body(EeCtx* c, const SeffLayout& L);
// Does nothing for a slot other than 23, and keeps a camera that already exists there with its
// flags untouched.
void seff_use_camera_body(EeCtx* c, const SeffLayout& L);
void seff_free_camera_body(EeCtx* c, const SeffLayout& L);
// Must run before the task is deleted, because it reads the work area. An effect with another
// number on the same camera keeps it alive, and camera 23 is also kept unless SWEF_SwEffectState
// answers 5.
void seff_release_camera_body(EeCtx* c, const SeffLayout& L);
// Checks the number against 50 before indexing the dispatch table and ends in rt_fatal for one
// outside it, rather than calling a word from beyond the table.
void seff_task_body(EeCtx* c, const SeffLayout& L);
// The seven main bodies differ only in the pair of rows they pass to the shared step loop: their
// own row, which names the caller, and their step table.
void seff_color_fade_main_body(EeCtx* c, const SeffLayout& L);
void seff_freeze_fade_main_body(EeCtx* c, const SeffLayout& L);
void seff_blur_main_body(EeCtx* c, const SeffLayout& L);
void seff_shake_main_body(EeCtx* c, const SeffLayout& L);
void seff_letterbox_main_body(EeCtx* c, const SeffLayout& L);
void seff_switch_main_body(EeCtx* c, const SeffLayout& L);
void seff_gradient_main_body(EeCtx* c, const SeffLayout& L);
void seff_color_fade_step_body(EeCtx* c, const SeffLayout& L);
void seff_freeze_fade_step_body(EeCtx* c, const SeffLayout& L);
void seff_letterbox_step_body(EeCtx* c, const SeffLayout& L);
void seff_gradient_step_body(EeCtx* c, const SeffLayout& L);
void seff_blur_step_body(EeCtx* c, const SeffLayout& L);
void seff_shake_step_body(EeCtx* c, const SeffLayout& L);
void seff_switch_step_body(EeCtx* c, const SeffLayout& L);
void seff_lf_make_body(EeCtx* c, const SeffLayout& L);
void seff_lf_make_chunk_body(EeCtx* c, const SeffLayout& L);
void seff_lf_query_body(EeCtx* c, const SeffLayout& L);
void seff_lf_get_data_body(EeCtx* c, const SeffLayout& L);
void seff_lf_set_data_body(EeCtx* c, const SeffLayout& L);
void seff_lf_set_disp_body(EeCtx* c, const SeffLayout& L);
void seff_lf_set_disp_chunk_body(EeCtx* c, const SeffLayout& L);
void seff_lf_remove_body(EeCtx* c, const SeffLayout& L);
void seff_lf_make_for_battle_body(EeCtx* c, const SeffLayout& L);
void seff_lf_make_for_event_btl_body(EeCtx* c, const SeffLayout& L);
void seff_lf_set_battle_row_body(EeCtx* c, const SeffLayout& L);
void seff_unlink_prim_body(EeCtx* c, const SeffLayout& L);
void seff_lf_task_body(EeCtx* c, const SeffLayout& L);
void seff_project_point_body(EeCtx* c, const SeffLayout& L);
void seff_setup_prim_body(EeCtx* c, const SeffLayout& L);
void seff_lf_glow_body(EeCtx* c, const SeffLayout& L);
void seff_lf_beam_body(EeCtx* c, const SeffLayout& L);
void seff_lf_screen_body(EeCtx* c, const SeffLayout& L);
void seff_lf_clip_segment_body(EeCtx* c, const SeffLayout& L);
void seff_lf_shade_inner_body(EeCtx* c, const SeffLayout& L);

// The function rows of one image's copy: each body over the layout L.
template <const SeffLayout& L>
constexpr LayoutFunc seff_funcs[] = {
    {&L.screen_effect_start, SIZE_UNKNOWN, layout_entry<L, seff_start_body>},
    {&L.screen_effect_stop, SIZE_UNKNOWN, layout_entry<L, seff_stop_body>},
    {&L.query, SIZE_UNKNOWN, layout_entry<L, seff_query_body>},
    {&L.pause, SIZE_UNKNOWN, layout_entry<L, seff_pause_body>},
    {&L.find_effect, SIZE_UNKNOWN, layout_entry<L, seff_find_effect_body>},
    {&L.use_camera, SIZE_UNKNOWN, layout_entry<L, seff_use_camera_body>},
    {&L.free_camera, SIZE_UNKNOWN, layout_entry<L, seff_free_camera_body>},
    {&L.release_camera, SIZE_UNKNOWN, layout_entry<L, seff_release_camera_body>},
    {&L.screen_effect_task, SIZE_UNKNOWN, layout_entry<L, seff_task_body>},
    {&L.color_fade_main, SIZE_UNKNOWN, layout_entry<L, seff_color_fade_main_body>},
    {&L.freeze_fade_main, SIZE_UNKNOWN, layout_entry<L, seff_freeze_fade_main_body>},
    {&L.blur_main, SIZE_UNKNOWN, layout_entry<L, seff_blur_main_body>},
    {&L.shake_main, SIZE_UNKNOWN, layout_entry<L, seff_shake_main_body>},
    {&L.letterbox_main, SIZE_UNKNOWN, layout_entry<L, seff_letterbox_main_body>},
    {&L.switch_main, SIZE_UNKNOWN, layout_entry<L, seff_switch_main_body>},
    {&L.gradient_main, SIZE_UNKNOWN, layout_entry<L, seff_gradient_main_body>},
    {&L.color_fade_step, SIZE_UNKNOWN, layout_entry<L, seff_color_fade_step_body>},
    {&L.freeze_fade_step, SIZE_UNKNOWN, layout_entry<L, seff_freeze_fade_step_body>},
    {&L.letterbox_step, SIZE_UNKNOWN, layout_entry<L, seff_letterbox_step_body>},
    {&L.gradient_step, SIZE_UNKNOWN, layout_entry<L, seff_gradient_step_body>},
    {&L.blur_step, SIZE_UNKNOWN, layout_entry<L, seff_blur_step_body>},
    {&L.shake_step, SIZE_UNKNOWN, layout_entry<L, seff_shake_step_body>},
    {&L.switch_step, SIZE_UNKNOWN, layout_entry<L, seff_switch_step_body>},
    {&L.lf_make, SIZE_UNKNOWN, layout_entry<L, seff_lf_make_body>},
    {&L.lf_make_chunk, SIZE_UNKNOWN, layout_entry<L, seff_lf_make_chunk_body>},
    {&L.lf_query, SIZE_UNKNOWN, layout_entry<L, seff_lf_query_body>},
    {&L.lf_get_data, SIZE_UNKNOWN, layout_entry<L, seff_lf_get_data_body>},
    {&L.lf_set_data, SIZE_UNKNOWN, layout_entry<L, seff_lf_set_data_body>},
    {&L.lf_set_disp, SIZE_UNKNOWN, layout_entry<L, seff_lf_set_disp_body>},
    {&L.lf_set_disp_chunk, SIZE_UNKNOWN, layout_entry<L, seff_lf_set_disp_chunk_body>},
    {&L.lf_remove, SIZE_UNKNOWN, layout_entry<L, seff_lf_remove_body>},
    {&L.lf_make_for_battle, SIZE_UNKNOWN, layout_entry<L, seff_lf_make_for_battle_body>},
    {&L.lf_make_for_event_btl, SIZE_UNKNOWN, layout_entry<L, seff_lf_make_for_event_btl_body>},
    {&L.lf_set_battle_row, SIZE_UNKNOWN, layout_entry<L, seff_lf_set_battle_row_body>},
    {&L.unlink_prim, SIZE_UNKNOWN, layout_entry<L, seff_unlink_prim_body>},
    {&L.lf_task, SIZE_UNKNOWN, layout_entry<L, seff_lf_task_body>},
    {&L.project_point, SIZE_UNKNOWN, layout_entry<L, seff_project_point_body>},
    {&L.setup_prim, SIZE_UNKNOWN, layout_entry<L, seff_setup_prim_body>},
    {&L.lf_glow, SIZE_UNKNOWN, layout_entry<L, seff_lf_glow_body>},
    {&L.lf_beam, SIZE_UNKNOWN, layout_entry<L, seff_lf_beam_body>},
    {&L.lf_screen, SIZE_UNKNOWN, layout_entry<L, seff_lf_screen_body>},
    {&L.lf_clip_segment, SIZE_UNKNOWN, layout_entry<L, seff_lf_clip_segment_body>},
    {&L.lf_shade_inner, SIZE_UNKNOWN, layout_entry<L, seff_lf_shade_inner_body>},
};

// The beam's band colour k of 0-8 between colours a and b (RGBA words).
u32 lfilter_band_colour(u32 a, u32 b, u32 k);

// These four can be written at run time, while the three below are const. Both sorts can be the
// argument of seff_funcs, which takes the layout by reference as a template parameter and so needs
// an object with static storage.
extern SeffLayout fmap_seff;
extern SeffLayout sento_seff, sub_seff, tmap_seff;
// A const object at namespace scope is private to its source file by default; the extern here
// gives the definitions that see it external linkage.
extern const SeffLayout bmap_seff, haichi_seff, stest_seff;
