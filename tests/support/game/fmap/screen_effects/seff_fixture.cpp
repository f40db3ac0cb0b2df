#include "support/game/fmap/screen_effects/seff_fixture.h"

// The functions 0x100 apart from 0x100 (the effects' own, then the form
// layer's and the event and camera code's they call); the data after them.
static SeffFixtureRows make_offsets() {
    SeffFixtureRows o;
    SeffRows& e = o;
    e = number_rows(e, 0, row_index(e, e.evmf_get_camera), 0x100, 0x100);
    // The first offset after the numbered rows; the loop goes on from there in the same 0x100
    // steps. The functions must all end below the data at 0x8000.
    u32 at = 0x100 + 0x100 * (u32)row_index(e, e.evmf_get_camera);
    for (Off* row : {&o.setup_col_wnd, &o.setup_grd_wnd, &o.setup_sprite, &o.remove_2d, &o.evmf_get_camera,
                     &o.evmf_set_camera, &o.cmmf_get_sw_effect_info, &o.freeze_callback})
        row->off = at, at += 0x100;
    // The gaps are sized to the rows fill_image writes. Gradient rows are the tightest: row 50
    // starts at 0x8C00 + 1000 = 0x8FE8 and ends at 0x8FFC, just below bar_colour at 0x9000.
    for (auto [row, off] : {std::pair{&o.effect_table, 0x8000u}, {&o.dispatch_table, 0x8100u},
                            {&o.color_fade_steps, 0x8200u}, {&o.freeze_fade_steps, 0x8210u}, {&o.blur_steps, 0x8220u},
                            {&o.shake_steps, 0x8230u}, {&o.letterbox_steps, 0x8240u}, {&o.switch_steps, 0x8250u},
                            {&o.gradient_steps, 0x8260u}, {&o.lf_step_table, 0x8270u}, {&o.color_fade_rows, 0x8300u},
                            {&o.freeze_rows, 0x8400u}, {&o.blur_rows, 0x8500u}, {&o.gradient_rows, 0x8C00u},
                            {&o.bar_colour, 0x9000u}, {&o.freeze_packet, 0x9010u}, {&o.shake_look_at, 0x9100u},
                            {&o.shake_up, 0x9140u}, {&o.lf_table, 0x9200u}, {&o.lf_prim_table, 0x9300u},
                            {&o.battle_rows, 0x9800u}, {&o.event_battle_rows, 0x9F00u}})
        row->off = off;
    return o;
}

// Must stay above the two layouts, which are built from it when this file's statics are
// initialised in order.
const SeffFixtureRows SeffFixture::OFFS = make_offsets();

static SeffLayout fixture_a{{"fmap", nullptr}, SeffFixture::OFFS, SeffFixture::OFFS};
static SeffLayout fixture_b{{"tmap", nullptr}, SeffFixture::OFFS, SeffFixture::OFFS};

u32 SeffFixture::effect_work(u32 i, u32 base) const {
    // The slot holds the task's address, or 0 when it is free, and the word at +4 of the task
    // record points to its work area. A free slot gives 0.
    u32 task = rd32(c, effect_slot(i, base));
    return task ? rd32(c, task + 4) : 0;
}

u32 SeffFixture::filter_work(u32 slot, u32 base) const {
    u32 task = rd32(c, base + OFFS.lf_table.off + 4 * slot);
    return task ? rd32(c, task + 4) : 0;
}

void SeffFixture::fill_image(u32 base) {
    const SeffFixtureRows& o = OFFS;
    auto f = [&](u32 off) { return base + off; };
    // One word for each effect number from 0 to 50, holding the address of its main function in
    // this same image. The starting value serves 0 to 19, since the chain below catches all the
    // higher numbers. Effect 27, for example, gets letterbox_main at 0x8100 + 0x6C.
    for (u32 n = 0; n <= 50; n++) {
        u32 kind = o.color_fade_main.off;
        if (n == 20) kind = o.freeze_fade_main.off;
        else if (n >= 21 && n <= 23) kind = o.blur_main.off;
        else if (n >= 24 && n <= 26) kind = o.shake_main.off;  // 25 as the image names it
        else if (n == 27) kind = o.letterbox_main.off;
        else if (n == 28 || n == 29) kind = o.switch_main.off;
        else if (n == 30) kind = o.shake_main.off;
        else if (n >= 31) kind = o.gradient_main.off;
        wr32(c, f(o.dispatch_table.off) + 4 * n, f(kind));
    }
    // Each effect's step table gets a single entry here; the filter table further down gets three.
    wr32(c, f(o.color_fade_steps.off), f(o.color_fade_step.off));
    wr32(c, f(o.freeze_fade_steps.off), f(o.freeze_fade_step.off));
    wr32(c, f(o.blur_steps.off), f(o.blur_step.off));
    wr32(c, f(o.shake_steps.off), f(o.shake_step.off));
    wr32(c, f(o.letterbox_steps.off), f(o.letterbox_step.off));
    wr32(c, f(o.switch_steps.off), f(o.switch_step.off));
    wr32(c, f(o.gradient_steps.off), f(o.gradient_step.off));
    wr32(c, f(o.lf_step_table.off), f(o.lf_glow.off));
    wr32(c, f(o.lf_step_table.off) + 4, f(o.lf_beam.off));
    wr32(c, f(o.lf_step_table.off) + 8, f(o.lf_screen.off));
    // Colour fades: step 10, colour (n, 2n, 3n).
    for (u32 n = 0; n < 20; n++) put(f(o.color_fade_rows.off) + 4 * n, {10, (u8)n, (u8)(2 * n), (u8)(3 * n)});
    // Parameter rows are indexed by the effect number itself and not from the start of their
    // range, so effect 20 reads its row 80 bytes into the table.
    put(f(o.freeze_rows.off) + 4 * 20, {40, 0, 0, 0});
    // Each value names its own row and column: 225 is row 22, word 5.
    for (u32 n = 21; n <= 23; n++)
        for (u32 i = 0; i < 8; i++) wr32(c, f(o.blur_rows.off) + 32 * n + 4 * i, float_bits((float)(n * 10 + i)));
    for (u32 n = 31; n <= 50; n++) {
        u32 r = f(o.gradient_rows.off) + 20 * n;
        // The first word differs from row to row, and the last is 1 for effect 32 alone.
        put_words(r, {0x11223344u + n, 0x55667788u, 0x99AABBCCu, 0xDDEEFF00u, n == 32 ? 1u : 0u});
    }
    wr32(c, f(o.bar_colour.off), 0xFF000000u);
    // Offset 48 is the translation row of the matrix, so the position becomes (10, 20, 30).
    for (u32 i = 0; i < 3; i++) wr32(c, f(o.shake_look_at.off) + 48 + 4 * i, float_bits(10.0f * (float)(i + 1)));
    put_words(f(o.shake_up.off), {0, float_bits(1.0f), 0});
    for (u32 r = 0; r < 54; r++) put_words(f(o.battle_rows.off) + 20 * r, {r, r + 1, r + 2, r + 3, 1});
    // First words from 0x100 up tell these rows from the battle rows, whose first words go from 0
    // to 53.
    for (u32 r = 0; r < 4; r++) put_words(f(o.event_battle_rows.off) + 20 * r, {0x100 + r, 0, 0, 0, 0});
}

void SeffFixture::SetUp() {
    GameFixture::SetUp();
    image = &fake_module("fmap", 0x10000, dll_layout_entries(seff_funcs<fixture_a>));
    image2 = &fake_module("tmap", 0x10000, dll_layout_entries(seff_funcs<fixture_b>));
    // The layouts need their base before any effect function of these images runs, as their
    // offsets are relative to it.
    fixture_a.base = &image->base;
    fixture_b.base = &image2->base;
    load_module(*image, BASE);
    load_module(*image2, BASE2);
    fill_image(BASE);
    fill_image(BASE2);
    wr32(c, SW_INFO, 0);
    // The faked functions have an address in each image, so the fakes are installed once per base.
    for (u32 base : {BASE, BASE2}) {
        // The form layer: elements on the fake prims, colours as given.
        auto elem = [this](EeCtx* c, u32 colours) {
            // An element holds its primitive's address at +0 and a pointer to the four vertex
            // colours at +44; here those colours live in the primitive, from +24.
            u32 e = arg(c, 0), n = arg(c, 1);
            u32 p = prim(n);
            wr32(c, e, p);
            wr32(c, e + 44, p + 24);
            // With no colour table, argument 5 is itself the colour and is copied to all four
            // vertices; otherwise each vertex takes its own word from the table.
            for (u32 v = 0; v < 4; v++) wr32(c, p + 24 + 4 * v, colours ? rd32(c, colours + 4 * v) : arg(c, 5));
            wr8(c, p + 12, arg<u8>(c, 2));
            ret(c, 1);
        };
        // elem is captured by value because the fakes run after SetUp has returned and its locals
        // are gone.
        fake(fn(OFFS.setup_col_wnd.off, base), [elem](EeCtx* c) { elem(c, 0); }, "MSF_Setup2DColWnd");
        fake(fn(OFFS.setup_grd_wnd.off, base), [elem](EeCtx* c) { elem(c, arg(c, 5)); }, "MSF_Setup2DGrdWnd");
        fake(fn(OFFS.setup_sprite.off, base), [this](EeCtx* c) {
            u32 e = arg(c, 0), p = prim(arg(c, 1));
            wr32(c, e, p);
            wr32(c, e + 44, p + 24);
            for (u32 v = 0; v < 4; v++) wr32(c, p + 24 + 4 * v, 0x80808080u);
            ret(c, 1);
        }, "MSF_Setup2DSprite");
        // Clears the element's primitive word and nothing else; the primitive and its link mark at
        // +20 stay as they are.
        fake(fn(OFFS.remove_2d.off, base), [](EeCtx* c) {
            wr32(c, arg(c, 0), 0);
            ret(c, 1);
        }, "MSF_Remove2D");
        fake(fn(OFFS.evmf_get_camera.off, base), [this](EeCtx* c) { ret(c, evmf_camera); }, "EVMF_GetCamera");
        fake(fn(OFFS.evmf_set_camera.off, base), [this](EeCtx* c) {
            // Returns the camera that was set before, so a caller can put it back later.
            s32 old = evmf_camera;
            evmf_camera = arg<s32>(c, 0);
            ret(c, old);
        }, "EVMF_SetCamera");
        fake(fn(OFFS.cmmf_get_sw_effect_info.off, base), [](EeCtx* c) { ret(c, SW_INFO); }, "CMMF_GetSwEffectInfo");
    }
    // The task list: a record of 16 bytes and its work area from a bump heap.
    fake(
        addr_of::SYS_RgstTask,
        [this](EeCtx* c) {
            // Each task takes 16 bytes of record plus its work size rounded up to 16: a work area
            // of 20 bytes moves the heap on by 48. Nothing is given back, since SYS_DelTask is an
            // empty fake, so a deleted task's memory can still be read and its address is not used
            // again.
            u32 t = tasks_next;
            wr32(c, t, arg(c, 0));
            wr32(c, t + 4, t + 16);
            for (u32 i = 0; i < arg(c, 1); i++) wr8(c, t + 16 + i, 0xCD);  // not cleared by the list
            tasks_next += 16 + ((arg(c, 1) + 15) & ~15u);
            ret(c, t);
        },
        "SYS_RgstTask");
    fake(addr_of::SYS_DelTask, {}, "SYS_DelTask");
    // Camera numbers 0 to 31 are answered. A negative number is a large one when unsigned, so it
    // gives 0 as well.
    fake(
        addr_of::B3D_GetCamera, [this](EeCtx* c) { ret(c, arg(c, 0) < 32 ? cam(arg(c, 0)) : 0u); }, "B3D_GetCamera");
    fake(
        addr_of::B3D_Get2DDrawPrim,
        [this](EeCtx* c) {
            u32 n = arg(c, 0);
            if (n >= PRIM_COUNT) return ret(c, 0u);
            // Stamps the number into the primitive at +10 on each lookup; numbers from PRIM_COUNT
            // up give 0.
            wr16(c, prim(n) + 10, (u16)n);
            ret(c, prim(n));
        },
        "B3D_Get2DDrawPrim");
    fake(
        addr_of::B3D_Link2DDrawPrim,
        [this](EeCtx* c) {
            wr8(c, prim(arg(c, 0)) + 20, 1);
            ret(c, 1);
        },
        "B3D_Link2DDrawPrim");
    fake(
        addr_of::B3D_UnLink2DDrawPrim,
        [this](EeCtx* c) {
            u32 n = arg(c, 0);
            // The byte at +20 is the link mark set by the link fake. Unlinking a primitive that is
            // not linked, or a second time, gives -1.
            if (n >= PRIM_COUNT || rd8(c, prim(n) + 20) == 0) return ret(c, -1);
            wr8(c, prim(n) + 20, 0);
            ret(c, 1);
        },
        "B3D_UnLink2DDrawPrim");
    // Records are 60 bytes apart, so number 2 is at DMA + 120.
    fake(
        addr_of::B3D_GetDmaData, [](EeCtx* c) { ret(c, DMA + 60 * arg(c, 0)); }, "B3D_GetDmaData");
    fake(addr_of::B3D_LinkDmaData, {}, "B3D_LinkDmaData");
    fake(addr_of::B3D_UnLinkDmaData, {}, "B3D_UnLinkDmaData");
    fake(addr_of::B3D_SetMatrixLookAt, {}, "B3D_SetMatrixLookAt");
    // These calls all share one fake that reports 1 and does nothing else.
    for (u32 a :
         {addr_of::SWEF_BlurMake, addr_of::SWEF_BlurParam_Blend, addr_of::SWEF_BlurParam_Shake,
          addr_of::SWEF_BlurParam_Emit, addr_of::SWEF_BlurParam_BlendMode, addr_of::SWEF_BlurParam_Rotate,
          addr_of::SWEF_BlurParam_Wind, addr_of::SWEF_BlurParam_Color, addr_of::SWEF_BlurStart, addr_of::SWEF_BlurStop,
          addr_of::SWEF_BlurRemove, addr_of::SWEF_SwEffectBoot, addr_of::SWEF_SetLFilterForBattle})
        fake(a, [](EeCtx* c) { ret(c, 1); }, "SWEF");
    fake(
        addr_of::SWEF_SwEffectState, [this](EeCtx* c) { ret(c, sw_state); }, "SWEF_SwEffectState");
    // The lower calls, forwarded to fakes.
    dll_main_calls.B3D_CreateCamera = +[](EeCtx* c) { call(c, 0, CREATE_CAMERA); };
    // The table takes plain function pointers, which cannot capture the fixture. Each entry
    // therefore calls a fixed guest address, and the fake registered there can capture this.
    dll_main_calls.B3D_DelCamera = +[](EeCtx* c) { call(c, 0, DEL_CAMERA); };
    dll_main_calls.B3D_MakeNullTexture = +[](EeCtx* c) { call(c, 0, MAKE_NULL_TEXTURE); };
    dll_main_calls.RwMatrixCreate = +[](EeCtx* c) { call(c, 0, MATRIX_CREATE); };
    dll_main_calls.RwMatrixDestroy = +[](EeCtx* c) { call(c, 0, MATRIX_DESTROY); };
    dll_main_calls.SNDDRV_StopSound = +[](EeCtx* c) { call(c, 0, STOP_SOUND); };
    dll_main_calls.EvtGetHairetsu = +[](EeCtx* c) { call(c, 0, GET_HAIRETSU); };
    // Hands back the number it was given, after set_camera has recorded the camera as present.
    fake(CREATE_CAMERA, [this](EeCtx* c) {
        set_camera(arg(c, 0), true);
        ret(c, arg<s32>(c, 0));
    }, "B3D_CreateCamera");
    fake(DEL_CAMERA, [this](EeCtx* c) { set_camera(arg(c, 0), false); }, "B3D_DelCamera");
    fake(MAKE_NULL_TEXTURE, [](EeCtx* c) { ret(c, arg<s32>(c, 5)); }, "B3D_MakeNullTexture");
    fake(MATRIX_CREATE, [](EeCtx* c) {
        // There is a single matrix: every create resets it to identity axes with zero translation
        // and returns the same address, so two matrices created in one test are the same memory.
        const float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
        for (u32 i = 0; i < 16; i++) wr32(c, MATRIX + 4 * i, float_bits(id[i]));
        ret(c, MATRIX);
    }, "RwMatrixCreate");
    fake(MATRIX_DESTROY, {}, "RwMatrixDestroy");
    fake(STOP_SOUND, {}, "SNDDRV_StopSound");
    fake(GET_HAIRETSU, [](EeCtx* c) { ret(c, 0); }, "EvtGetHairetsu");
    // The vector maths of the engine (its function pointers are not set up here).
    auto transform = [](EeCtx* c, bool point) {
        u32 out = arg(c, 0), in = arg(c, 1), m = arg(c, 2);
        // The input is read in full and the result is kept in r until the end, so out and in may
        // be the same vector.
        float v[3] = {ld<float>(c, in), ld<float>(c, in + 4), ld<float>(c, in + 8)}, r[3];
        for (u32 i = 0; i < 3; i++) {
            // The vector is multiplied as a row, with the sums taken in x, y, z order; float
            // results can depend on that order.
            float a = fpu_add(fpu_add(fpu_mul(v[0], ld<float>(c, m + 4 * i)), fpu_mul(v[1], ld<float>(c, m + 16 + 4 * i))),
                              fpu_mul(v[2], ld<float>(c, m + 32 + 4 * i)));
            // Only points get the translation: (1, 2, 3) with identity axes and translation (10,
            // 20, 30) becomes (11, 22, 33) as a point and stays (1, 2, 3) as a vector.
            r[i] = point ? fpu_add(a, ld<float>(c, m + 48 + 4 * i)) : a;
        }
        for (u32 i = 0; i < 3; i++) st<float>(c, out + 4 * i, r[i]);
        ret(c, out);
    };
    fake(
        addr_of::RwV3dTransformPoint, [transform](EeCtx* c) { transform(c, true); }, "RwV3dTransformPoint");
    fake(
        addr_of::RwV3dTransformVector, [transform](EeCtx* c) { transform(c, false); }, "RwV3dTransformVector");
    fake(
        addr_of::RwV3dNormalize,
        [](EeCtx* c) {
            u32 out = arg(c, 0), in = arg(c, 1);
            float v[3] = {ld<float>(c, in), ld<float>(c, in + 4), ld<float>(c, in + 8)};
            float l = fpu_sqrt(fpu_add(fpu_add(fpu_mul(v[0], v[0]), fpu_mul(v[1], v[1])), fpu_mul(v[2], v[2])));
            // A zero vector is copied unchanged instead of being divided by its length. (3, 0, 4)
            // becomes (0.6, 0, 0.8), with 5 returned.
            for (u32 i = 0; i < 3; i++) st<float>(c, out + 4 * i, l != 0.0f ? fpu_div(v[i], l) : v[i]);
            ret(c, l);
        },
        "RwV3dNormalize");
    // Returns the destination without writing to it.
    fake(
        addr_of::RwMatrixOrthoNormalize, [](EeCtx* c) { ret(c, arg(c, 0)); }, "RwMatrixOrthoNormalize");
    // The map camera's frame: its world matrix looks down +z.
    fake(
        addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, LTM); }, "RwFrameGetLTM");
    const float ltm[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    for (u32 i = 0; i < 16; i++) wr32(c, LTM + 4 * i, float_bits(ltm[i]));
    // Covers the same 32 cameras that B3D_GetCamera answers for. They share one CAM_MATRIX, but
    // each has its own identity matrix at +32 of its rwcam block.
    for (u32 s = 0; s < 32; s++) {
        wr32(c, cam(s) + 20, CAM_MATRIX);
        for (u32 i = 0; i < 16; i++) wr32(c, rwcam(s) + 32 + 4 * i, float_bits(ltm[i]));
    }
}

void SeffFixture::TearDown() {
    // The call table is global, and the entries set in SetUp lead to this fixture's fakes, so the
    // whole table goes back to its defaults for the next test.
    dll_main_calls = dll_main_call_defaults;
    GameFixture::TearDown();
}

void SeffFixture::run_frame(u32 base) {
    // Runs the five effect slots first, then the seven filter slots. Each slot is read just before
    // its call, so a task that an earlier one removes from its slot is skipped, and one placed in
    // a later slot still runs in this frame.
    for (u32 i = 0; i < 5; i++) {
        u32 task = rd32(c, effect_slot(i, base));
        if (task) call(c, 0, fn(OFFS.screen_effect_task.off, base), task);
    }
    for (u32 s = 0; s < 7; s++) {
        u32 task = rd32(c, base + OFFS.lf_table.off + 4 * s);
        if (task) call(c, 0, fn(OFFS.lf_task.off, base), task);
    }
}
