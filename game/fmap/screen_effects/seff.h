// Screen effects and light filters of the map modules: the effect and filter
// records, the module layout their code reads every offset from, and the
// bodies shared by the field, town and third map modules (each carries the
// same code at its own offsets with its own tables).
#pragma once
#include "game/guest.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"

// ESEFWork: the 132-byte work area of one screen-effect task.
struct ESEFWork {
    static constexpr u32 SIZE = 132;
    static constexpr Field<u32> row{0};
    static constexpr Field<s32> camera{4};
    static constexpr Field<s32> savedCamera{8};
    static constexpr Field<s32> prim{12};
    static constexpr u32 elem0 = 16, elem1 = 68;  // MSF_2DElem, 52 bytes each
    static constexpr Field<s16> step{120};
    static constexpr Field<s16> state{122};
    static constexpr Field<s16> number{124};
    static constexpr Field<s16> counter{126};
    static constexpr Field<u16> flags{128};
};
constexpr u16 ESEF_PAUSED = 0x8000;

// SWEFLightFilter: a light filter's parameters, 36 bytes.
struct SWEFLightFilter {
    static constexpr u32 SIZE = 36;
    static constexpr Field<float> x{0}, y{4}, z{8};
    static constexpr Field<float> size{12};
    static constexpr Field<float> length{16};
    static constexpr Field<float> angle{20};
    static constexpr u32 colA = 24, colB = 28;
    static constexpr Field<u8> kind{32};
    static constexpr Field<u8> blend{33};
    static constexpr Field<s16> link{34};
};

// ESEFLFilterWork: the 48-byte work area of one light-filter task.
struct ESEFLFilterWork {
    static constexpr u32 SIZE = 48;
    static constexpr Field<u32> prims{36};  // the slot's row of the prim table
    static constexpr Field<s16> slot{40};
    static constexpr Field<u16> flags{42};
    static constexpr Field<u16> kind{44};
    static constexpr Field<s16> state{46};
};
constexpr u16 LFILTER_HIDDEN = 0x8000;
constexpr u32 LFILTER_SLOTS = 7, LFILTER_PRIMS = 32;

// Fields of other areas' records read or written here.
namespace rw_seff_ext {
// MSF_2DElem, the form layer's element.
struct MSF_2DElem {
    static constexpr Field<u32> prim{0};
    static constexpr Field<u32> colours{44};
};
// B3D2DPrim, the free-quad fields.
struct B3D2DPrim {
    static constexpr Field<u16> flags{8};
    static constexpr Field<s16> id{10};
    static constexpr Field<u8> camera{12};
    static constexpr Field<u8> blend{13};
    static constexpr Field<u8> priority{14};
    static constexpr Field<u8> pass{15};
    static constexpr u32 rgba = 24;
    static constexpr u32 u = 88, v = 96, x = 104, y = 120, z = 136;
    static constexpr Field<s16> texture{152};
};
constexpr u32 B3D_GetCamera = 0x119CD0, B3D_Get2DDrawPrim = 0x11A220, B3D_Link2DDrawPrim = 0x11A278,
              B3D_UnLink2DDrawPrim = 0x11A350, B3D_GetDmaData = 0x11B918, B3D_LinkDmaData = 0x11B970,
              B3D_UnLinkDmaData = 0x11BA78, B3D_SetMatrixLookAt = 0x11B3E0;
constexpr u32 SYS_RgstTask = 0x10F330, SYS_DelTask = 0x10F468, RND_Godo0 = 0x10DF40;
constexpr u32 SWEF_BlurMake = 0x101078, SWEF_BlurParam_Blend = 0x1014A0, SWEF_BlurParam_Shake = 0x1014D0,
              SWEF_BlurParam_Emit = 0x101500, SWEF_BlurParam_BlendMode = 0x101660,
              SWEF_BlurParam_Rotate = 0x1016B0, SWEF_BlurParam_Wind = 0x1016E8,
              SWEF_BlurParam_Color = 0x101718, SWEF_BlurStart = 0x101248, SWEF_BlurStop = 0x1013F0,
              SWEF_BlurRemove = 0x1011A8, SWEF_SwEffectBoot = 0x100B58, SWEF_SwEffectState = 0x100C10,
              SWEF_SetLFilterForBattle = 0x101780;
constexpr u32 SINF = 0x1356F0, COSF = 0x135608, RwV3dTransformPoint = 0x1B4CF0,
              RwV3dTransformVector = 0x1B4D70, RwV3dNormalize = 0x1B4B28, RwMatrixOrthoNormalize = 0x1B10B8,
              RwFrameGetLTM = 0x1BA9D8;
}  // namespace rw_seff_ext

// The functions these bodies call whose guest addresses are not known,
// reached through one table so that tests can put fakes in their place.
#define SEFF_LOWER_CALLS(X)                                                                      \
    X(B3D_CreateCamera) X(B3D_DelCamera) X(B3D_MakeNullTexture) X(RwMatrixCreate) X(RwMatrixDestroy) \
    X(SNDDRV_StopSound) X(EvtGetHairetsu)
struct SeffCalls {
#define SEFF_LOWER_FIELD(name) GuestFn name;
    SEFF_LOWER_CALLS(SEFF_LOWER_FIELD)
#undef SEFF_LOWER_FIELD
};
extern SeffCalls seff_calls;
extern const SeffCalls seff_call_defaults;

// The layout rows: (member, name). Functions first, then the functions of
// other topics the bodies call in the module, then the module's data.
#define SEFF_FUNCTION_ROWS(X)                                                                    \
    X(start, "ESEF_ScreenEffectStart") X(stop, "ESEF_ScreenEffectStop")                          \
    X(query, "ESEF_ScreenEffectQuery") X(pause, "ESEF_ScreenEffectPause")                        \
    X(find_effect, "ESEF_FindEffect") X(use_camera, "ESEF_UseCamera")                            \
    X(free_camera, "ESEF_FreeCamera") X(release_camera, "ESEF_ReleaseCamera")                    \
    X(task, "ESEF_ScreenEffectTask") X(color_fade_main, "ESEF_ColorFadeMain")                    \
    X(freeze_fade_main, "ESEF_FreezeFadeMain") X(blur_main, "ESEF_BlurMain")                     \
    X(shake_main, "ESEF_ShakeMain") X(letterbox_main, "ESEF_LetterboxMain")                      \
    X(switch_main, "ESEF_SwitchMain") X(gradient_main, "ESEF_GradientMain")                      \
    X(color_fade_step, "ESEF_ColorFadeStep") X(freeze_fade_step, "ESEF_FreezeFadeStep")          \
    X(letterbox_step, "ESEF_LetterboxStep") X(gradient_step, "ESEF_GradientStep")                \
    X(blur_step, "ESEF_BlurStep") X(shake_step, "ESEF_ShakeStep") X(switch_step, "ESEF_SwitchStep") \
    X(lf_make, "ESEF_LFilterMake") X(lf_make_chunk, "ESEF_LFilterMakeChunk")                     \
    X(lf_query, "ESEF_LFilterQuery") X(lf_get_data, "ESEF_LFilterGetData")                       \
    X(lf_set_data, "ESEF_LFilterSetData") X(lf_set_disp, "ESEF_LFilterSetDisp")                  \
    X(lf_set_disp_chunk, "ESEF_LFilterSetDispChunk") X(lf_remove, "ESEF_LFilterRemove")          \
    X(lf_make_for_battle, "ESEF_LFilterMakeForBattle")                                           \
    X(lf_make_for_event_btl, "ESEF_LFilterMakeForEventBtl")                                      \
    X(lf_set_battle_row, "ESEF_LFilterSetBattleRow") X(unlink_prim, "ESEF_UnlinkPrim")           \
    X(lf_task, "ESEF_LFilterTask") X(project_point, "ESEF_ProjectPoint")                         \
    X(setup_prim, "ESEF_SetupPrim") X(lf_glow, "ESEF_LFilterGlow") X(lf_beam, "ESEF_LFilterBeam") \
    X(lf_screen, "ESEF_LFilterScreen") X(lf_clip_segment, "ESEF_LFilterClipSegment")             \
    X(lf_shade_inner, "ESEF_LFilterShadeInner")
#define SEFF_OTHER_ROWS(X)                                                                       \
    X(setup_2d_colwnd, "MSF_Setup2DColWnd") X(setup_2d_grdwnd, "MSF_Setup2DGrdWnd")              \
    X(setup_2d_sprite, "MSF_Setup2DSprite") X(remove_2d, "MSF_Remove2D")                         \
    X(evmf_get_camera, "EVMF_GetCamera") X(evmf_set_camera, "EVMF_SetCamera")                    \
    X(cmmf_get_sw_effect_info, "CMMF_GetSwEffectInfo")                                           \
    X(effect_table, "ESEF effect table") X(dispatch_table, "ESEF dispatch table")                \
    X(color_fade_steps, "ESEF colour fade step table") X(freeze_fade_steps, "ESEF freeze-frame step table") \
    X(blur_steps, "ESEF blur step table") X(shake_steps, "ESEF shake step table")                \
    X(letterbox_steps, "ESEF letterbox step table") X(switch_steps, "ESEF switch step table")    \
    X(gradient_steps, "ESEF gradient step table") X(color_fade_rows, "ESEF colour fade rows")    \
    X(freeze_rows, "ESEF freeze-frame rows") X(gradient_rows, "ESEF gradient rows")              \
    X(blur_rows, "ESEF blur rows") X(bar_colour, "ESEF letterbox bar colour")                    \
    X(freeze_callback, "ESEF freeze-frame copy callback") X(freeze_packet, "ESEF freeze-frame copy packet") \
    X(shake_look_at, "ESEF shake look-at record") X(shake_up, "ESEF shake up vector")            \
    X(lf_table, "ESEF light-filter table") X(lf_prim_table, "ESEF light-filter prim table")      \
    X(lf_step_table, "ESEF light-filter step table") X(battle_rows, "ESEF battle tint rows")     \
    X(event_battle_rows, "ESEF event-battle tint rows")

struct SeffOffsets {
#define SEFF_OFFSET_MEMBER(m, name) u32 m = OFF_UNKNOWN;
    SEFF_FUNCTION_ROWS(SEFF_OFFSET_MEMBER)
    SEFF_OTHER_ROWS(SEFF_OFFSET_MEMBER)
#undef SEFF_OFFSET_MEMBER
};

struct SeffLayout : DllLayout {
#define SEFF_LAYOUT_MEMBER(m, name) Off m;
    SEFF_FUNCTION_ROWS(SEFF_LAYOUT_MEMBER)
    SEFF_OTHER_ROWS(SEFF_LAYOUT_MEMBER)
#undef SEFF_LAYOUT_MEMBER
};
constexpr SeffLayout seff_layout(const char* module, const u32* base, const SeffOffsets& o) {
#define SEFF_LAYOUT_INIT(m, name) Off{name, o.m},
    return SeffLayout{{module, base}, SEFF_FUNCTION_ROWS(SEFF_LAYOUT_INIT) SEFF_OTHER_ROWS(SEFF_LAYOUT_INIT)};
#undef SEFF_LAYOUT_INIT
}

#define SEFF_BODY_DECL(m, name) void seff_##m##_body(EeCtx* c, const SeffLayout& L);
SEFF_FUNCTION_ROWS(SEFF_BODY_DECL)
#undef SEFF_BODY_DECL

#define SEFF_COUNT_ROW(m, name) +1
constexpr int SEFF_ROW_COUNT = 0 SEFF_FUNCTION_ROWS(SEFF_COUNT_ROW);
#undef SEFF_COUNT_ROW

// Defines PREFIX_seff_rows, the function rows of layout L.
#define SEFF_ENTRY_FN(m, name) static void SEFF_CAT(SEFF_PREFIX, _##m)(EeCtx* c) { seff_##m##_body(c, SEFF_L); }
#define SEFF_ENTRY_ROW(m, name) {&SEFF_L.m, SIZE_UNKNOWN, SEFF_CAT(SEFF_PREFIX, _##m)},
#define SEFF_CAT2(a, b) a##b
#define SEFF_CAT(a, b) SEFF_CAT2(a, b)

// The beam's band colour k of 0-8 between colours a and b (RGBA words).
u32 lfilter_band_colour(u32 a, u32 b, u32 k);

extern const SeffLayout fmap_seff, tmap_seff, bmap_seff;
