/*
 * Runs the map-effect functions in two fake modules, "fmap" and "tmap", which share one set of row
 * offsets but load at different bases. Tests fill the guest tables and files through the setters,
 * then call a function by its offset with run. The faked disc and FIFO calls answer from the files
 * map and the fixture's flags, so a test decides when a load is refused, pending or done.
 */
#include "support/game/fmap/map_effects/meffect_fixture.h"


// The functions 0x100 apart from 0x100, the data 0x2000 apart from 0x4000.
static MeffectRows fixture_offsets() {
    MeffectRows o;
    // The split relies on the row order: rows before kind_table are numbered as functions, the
    // rest as data, so the third data row lands at 0x8000.
    size_t data = row_index(o, o.kind_table);
    o = number_rows(o, 0, data, 0x100, 0x100);
    return number_rows(o, data, sizeof(MeffectRows) / sizeof(Off) - data, 0x4000, 0x2000);
}
const MeffectRows MeffectFixture::OFFS = fixture_offsets();

// Initialised from OFFS, so both layouts must stay below its definition; their base is null until
// SetUp.
static MeffectLayout fixture_a{{"fmap", nullptr}, MeffectFixture::OFFS};
static MeffectLayout fixture_b{{"tmap", nullptr}, MeffectFixture::OFFS};

const MeffectLayout& MeffectFixture::L(int image) const { return image ? fixture_b : fixture_a; }

// A row is five words, unused ones -1. Set kinds in ascending order, because the end word written
// after kind 0 would overwrite the first group of kind 1.
void MeffectFixture::set_kind(s32 k, std::initializer_list<s32> groups, int image) {
    u32 row = at(OFFS.kind_table, image) + 20 * (u32)k;
    for (u32 i = 0; i < 5; i++) wr32(c, row + 4 * i, (u32)-1);
    u32 i = 0;
    for (s32 g : groups) wr32(c, row + 4 * i++, (u32)g);
    wr32(c, row + 20, (u32)-1);  // the row after it ends the table unless set
}

void MeffectFixture::set_group(s32 g, std::initializer_list<s32> mats, int image) {
    u32 row = at(OFFS.group_table, image) + 24 * (u32)g;
    for (u32 i = 0; i < 6; i++) wr32(c, row + 4 * i, (u32)-1);
    u32 i = 0;
    for (s32 m : mats) wr32(c, row + 4 * i++, (u32)m);
}

void MeffectFixture::set_material(s32 m, u16 file, s8 type, int image) {
    wr16(c, at(OFFS.file_table, image) + 2 * (u32)m, file);
    wr8(c, at(OFFS.type_table, image) + (u32)m, (u8)type);
}

u32 MeffectFixture::put_file(u16 file, const std::vector<u8>& bytes) {
    // Files sit 0x1000 apart by how many are already held: the third goes to FILES + 0x2000.
    u32 addr = FILES + 0x1000 * (u32)(files.size());
    for (size_t i = 0; i < bytes.size(); i++) wr8(c, addr + (u32)i, bytes[i]);
    files[file + 26000u] = {addr, (u32)bytes.size()};
    return addr;
}

s32 MeffectFixture::run(u32 off, std::initializer_list<u32> args, int image) {
    // Takes at most four arguments; those left out are passed as 0.
    u32 a[4] = {0, 0, 0, 0};
    u32 i = 0;
    for (u32 v : args) a[i++] = v;
    return call<s32>(c, 0, fn(off, image), a[0], a[1], a[2], a[3]);
}

void MeffectFixture::SetUp() {
    GameFixture::SetUp();
    image = &fake_module("fmap", IMAGE_SIZE, dll_layout_entries(meffect_funcs<fixture_a>));
    image2 = &fake_module("tmap", IMAGE_SIZE, dll_layout_entries(meffect_funcs<fixture_b>));
    fixture_a.base = &image->base;
    fixture_b.base = &image2->base;
    load_module(*image, BASE);
    load_module(*image2, BASE2);
    for (int im = 0; im < 2; im++) {
        wr32(c, at(OFFS.kind_table, im), (u32)-1);  // an empty kind table until a test sets kinds
        wr32(c, at(OFFS.key_depth, im), float_bits(100.0f));
    }
    // Gives each main-executable call its own address, 0x10 apart. The fakes with behaviour come
    // after the loop that fakes them all, so they replace the plain ones.
    u32 next = FAKE_MAIN;
#define MEFFECT_FIXTURE_MAIN(n, fn) dll_main_calls.n = next, next += 0x10;
    DLL_MAIN_CALLS(MEFFECT_FIXTURE_MAIN)
#undef MEFFECT_FIXTURE_MAIN
    for (u32 a = FAKE_MAIN; a < next; a += 0x10) fake(a);
    fake(dll_main_calls.DISC_CancelChk.addr, [this](EeCtx* c) { ret(c, cancel_gone ? 1 : 0); });
    fake(dll_main_calls.FIFO_GetSize.addr, [this](EeCtx* c) {  // by FIFO key, as the block layer's
        auto it = files.find(arg(c, 0));
        ret(c, it == files.end() ? 0u : it->second.second);
    });
    fake(addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, 0x1D00000u); });
    fake(addr_of::SYS_DelTask);
    fake(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) { ret(c, disc_busy ? -1 : next_request++); });
    fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, done[arg<s32>(c, 0)] ? 1 : 0); });
    fake(addr_of::DISC_ReadCancel);
    // File 5 becomes key 26005, the key put_file stores it under; the handle adds HANDLE_BIAS,
    // which FIFO_GetAddress takes off again.
    fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg<s32>(c, 0) + 26000); });
    fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, arg(c, 0) + HANDLE_BIAS); });
    fake(addr_of::FIFO_GetAddress, [this](EeCtx* c) {
        auto it = files.find(arg(c, 0) - HANDLE_BIAS);
        ret(c, it == files.end() ? FILES + 0x100000u : it->second.first);
    });
    fake(addr_of::FIFO_OpenMemory);
    fake(addr_of::B3D_SetImageTexture);
    fake(addr_of::B3D_DelTexture);
    fake(addr_of::B3D_Get2DDrawPrim, [this](EeCtx* c) { ret(c, prim(arg<s32>(c, 0))); });
    fake(addr_of::B3D_Link2DDrawPrim);
    fake(addr_of::B3D_UnLink2DDrawPrim);
    fake(addr_of::B3D_GetParticle, [this](EeCtx* c) { ret(c, particle(arg<s32>(c, 0))); });
    fake(addr_of::B3D_GetAnimationDuration, [](EeCtx* c) { ret(c, 2.5f); });
    fake(addr_of::RwFrameSetIdentity);
    fake(addr_of::RwFrameScale);
    fake(addr_of::RwFrameUpdateObjects);
    for (u32 g = 0; g < 16; g++) fake(PART_FAKE + 0x10 * g);
    fake(HANDLER_FAKE);
    // The report hook prints nothing; its calls are logged.
    fake(fn(OFFS.debug_print));
    fake(fn(OFFS.debug_print, 1));
    // Every particle slot's clump has its frame.
    for (u32 n = 0; n < 12; n++) {
        wr32(c, particle((s32)n), CLUMPS + 0x100 * n);
        wr32(c, CLUMPS + 0x100 * n + 4, CLUMPS + 0x100 * n + 0x20);
        // A different number per slot: slot 3 holds 43.
        wr16(c, particle((s32)n) + 8, (u16)(40 + n));
    }
    run(OFFS.meffect_init);
    run(OFFS.meffect_init, {}, 1);
    // Drops what both inits logged, so a test sees only its own calls.
    calls.clear();
}

void MeffectFixture::TearDown() {
    // The call table is global, so its addresses must be put back for later tests.
    dll_main_calls = dll_main_call_defaults;
    GameFixture::TearDown();
}
