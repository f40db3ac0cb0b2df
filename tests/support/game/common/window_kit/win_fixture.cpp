/*
 * Builds two synthetic guest images of the window code, which share one table of offsets but load
 * at separate bases, and puts recording fakes around them. SetUp creates the modules, points the
 * layouts at their bases, loads them, fills their data and only then registers the fakes. The
 * fakes append their arguments to lists that a test reads afterwards. The camera fakes and their
 * lists are static, while the others capture the running fixture.
 */
#include "support/game/common/window_kit/win_fixture.h"

#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"

// The functions 0x100 apart from 0x100, the data 0x200 apart from 0x8000.
WinRows WinFixture::offsets() {
    WinRows o;
    // Rows before draw_layer count as functions and the rest as data, so a new function row must
    // go above it. Function rows stay below the data only up to 127 of them, as the 128th would
    // land on 0x8000.
    size_t data = row_index(o, o.draw_layer);
    o = number_rows(o, 0, data, 0x100, 0x100);
    return number_rows(o, data, sizeof(WinRows) / sizeof(Off) - data, 0x8000, 0x200);
}
// Must stay above the two layouts, which read it: dynamic initialisation within one file follows
// the order of definition.
const WinRows WinFixture::OFFS = WinFixture::offsets();

static WinLayout fixture_a{{"sento", nullptr}, WinFixture::OFFS};
static WinLayout fixture_b{{"sub", nullptr}, WinFixture::OFFS};

const WinLayout& WinFixture::L(int image) const { return image ? fixture_b : fixture_a; }
std::vector<FuncTabEntry> WinFixture::win_entries(int image) {
    // The layout is a template argument, so a run-time index cannot pick it and each image needs
    // its own branch.
    return image ? dll_layout_entries(win_funcs<fixture_b>) : dll_layout_entries(win_funcs<fixture_a>);
}

// The camera slots of the lower layer: a slot is made unless it is listed
// as failing; the fake answers the slot.
std::vector<s32> WinFixture::made_cameras, WinFixture::deleted_cameras;
bool WinFixture::camera_fails = false;
namespace {
// A plain function in the call table has no fixture pointer, hence the static state. A refused
// request is recorded too, before the -1.
void fake_create_camera(EeCtx* c) {
    s32 slot = arg<s32>(c, 0);
    WinFixture::made_cameras.push_back(slot);
    ret(c, WinFixture::camera_fails ? -1 : slot);
}
void fake_del_camera(EeCtx* c) { WinFixture::deleted_cameras.push_back(arg<s32>(c, 0)); }
}  // namespace

void WinFixture::fill_image(u32 base) {
    const WinRows& o = OFFS;
    wr32(c, base + o.draw_layer.off, 9);
    // Values differ from their index, so entry 5 reads 105 and a mix-up of the two shows.
    for (u32 i = 0; i < 79; i++) wr32(c, base + o.tex_table.off + 4 * i, 100 + i);
    put(base + o.normal_kinds.off, {1, 0, 0, 0, 0});
    put(base + o.title_kinds.off, {1, 1, 1, 1, 0, 0, 0, 0});
    put(base + o.scroll_kinds.off, {1, 0, 0, 0, 0, 0, 0, 0});
    put(base + o.title_scroll_kinds.off, {1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1});
    put(base + o.fade_kinds.off, {0});
    // The fade's part: black over the screen, its own alpha 128.
    u32 f = base + o.fade_part.off;
    put(f, {0, 0, 0, 128});
    wr16(c, f + 4, 0), wr16(c, f + 6, 0), wr16(c, f + 8, 512), wr16(c, f + 10, 448);
    put(f + 12, {0, 0xFF});
    wr16(c, f + 14, 0x0800);
    put(f + 16, {1, 3});
    // Of these eight callees, SetUp fakes only SUB_RASTER and SOUND.
    put_jal(base + o.make_sub_raster_jal.off, SUB_RASTER);
    put_jal(base + o.start_sound_jal.off, SOUND);
    put_jal(base + o.mikata_jal.off, MIKATA);
    put_jal(base + o.vrek_ijyo_jal.off, VREK_IJYO);
    put_jal(base + o.vrek_chk_jal.off, VREK_CHK);
    put_jal(base + o.vrek_tokushu_jal.off, VREK_TOKUSHU);
    put_jal(base + o.char_ijyo_jal.off, CHAR_IJYO);
    put_jal(base + o.char_chk_jal.off, CHAR_CHK);
    for (u32 i = 0; i < 6; i++) wr8(c, base + o.tex_beside.off + i, (u8)i);
}

void WinFixture::SetUp() {
    GameFixture::SetUp();
    image = &fake_module("sento", image_bytes(), module_entries(0));
    image2 = &fake_module("sub", image_bytes(), module_entries(1));
    fixture_a.base = &image->base;
    fixture_b.base = &image2->base;
    load_module(*image, BASE);
    load_module(*image2, BASE2);
    fill_image(BASE);
    fill_image(BASE2);
    fake(
        addr_of::B3D_Get2DDrawPrim, [this](EeCtx* c) { ret(c, prim(arg<s32>(c, 0))); }, "B3D_Get2DDrawPrim");
    fake(
        addr_of::B3D_Link2DDrawPrim,
        [this](EeCtx* c) {
            linked.push_back(arg<s32>(c, 0));
            // Byte 20 is 1 while the prim is linked and 0 once it is unlinked.
            wr8(c, prim(arg<s32>(c, 0)) + 20, 1);
            ret(c, 1);
        },
        "B3D_Link2DDrawPrim");
    fake(
        addr_of::B3D_UnLink2DDrawPrim,
        [this](EeCtx* c) {
            unlinked.push_back(arg<s32>(c, 0));
            wr8(c, prim(arg<s32>(c, 0)) + 20, 0);
            ret(c, 1);
        },
        "B3D_UnLink2DDrawPrim");
    fake(
        addr_of::B3D_GetCamera,
        [this](EeCtx* c) {
            // Read unsigned, so slot -1 becomes a huge number and gets 0 like other slots from 32
            // up.
            u32 s = arg(c, 0);
            ret(c, s < 32 ? cam((s32)s) : 0u);
        },
        "B3D_GetCamera");
    fake(
        addr_of::B3D_DelTexture,
        [this](EeCtx* c) {
            deleted_textures.push_back(arg<s32>(c, 0));
            ret(c, 1);
        },
        "B3D_DelTexture");
    fake(SOUND, [this](EeCtx* c) {
        sounds.push_back(arg<u16>(c, 0));
        ret(c, 0);
    }, "SNDDRV_StartSound");
    fake(SUB_RASTER, [](EeCtx* c) { ret(c, arg<s32>(c, 4)); }, "B3D_MakeSubRaster");
    if (fakes_tasks()) {
        fake(
            addr_of::SYS_RgstTask,
            [this](EeCtx* c) {
                // The third task gets its record at TASKS + 32 and its work at TASK_WORK + 128.
                // Deletion leaves the list alone, so addresses are not reused within a test.
                u32 rec = TASKS + 16 * (u32)tasks.size();
                wr32(c, rec + 4, TASK_WORK + 64 * (u32)tasks.size());
                wr32(c, rec + 8, arg(c, 0));
                tasks.push_back(rec);
                ret(c, rec);
            },
            "SYS_RgstTask");
        fake(
            addr_of::SYS_DelTask, [this](EeCtx* c) { deleted_tasks.push_back((s32)arg(c, 0)); }, "SYS_DelTask");
    }
    // Static lists outlive a test, so they are emptied here.
    made_cameras.clear();
    deleted_cameras.clear();
    camera_fails = false;
    main_calls.B3D_CreateCamera = fake_create_camera;
    main_calls.B3D_DelCamera = fake_del_camera;
}

void WinFixture::TearDown() {
    main_calls = main_call_defaults;
    GameFixture::TearDown();
}

void win_fixture_mikata_records(EeCtx* c) {
    u32 unit = arg(c, 0), out = arg(c, 1);
    // A unit past 5 is treated like an empty slot, 0xFF: the answer is -1 and the output stays
    // unwritten.
    u8 m = unit < 6 ? GlbBattleSlot.get(c, unit) : (u8)0xFF;
    if (m == 0xFF) return ret(c, -1);
    u32 rec = GlbPartyMemberRec::at(m);
    // The slot picks the party member, whose character number picks the other two records: slot
    // value 1 with character 3 gives member 1, then records 3.
    u8 ch = GlbPartyMemberRec::chara.get(c, rec);
    st<u32>(c, out, rec);
    st<u32>(c, out + 4, GlbPilotRec::at(ch));
    st<u32>(c, out + 8, GlbVrekRec::at(ch));
    ret(c, 0);
}
