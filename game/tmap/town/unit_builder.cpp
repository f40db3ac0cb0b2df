// The unit model builder: a task that puts one unit's 3-D model together
// for the town's turning unit view. Model 3 is cloned once from the base
// model and played with the unit animation (file 15960, slot 22); every
// part entry reads its model file and its texture dictionary file in the
// background, and once both are in FIFO memory the entry is assembled in
// one go: the dictionary into slot 38 + k, the model into the temporary
// model 13, its geometry copied onto the unit model's nodes, the body's
// light models joined as children 10-12. A unit change takes all part
// geometry off and asks every entry again; each entry's two step machines
// keep a read of a key asked again, and cancel or release what is no
// longer wanted.
//
// The close winds the reads down before the task goes: the parts' reads
// are cancelled, their loaded files released, and an animation read still
// in flight is waited for and its file released (or a failed read
// dropped), so that no read request and no FIFO block outlives the
// builder. The handle is cleared with the task, and every call made after
// the close does nothing.
#include "game/dll_main_calls.h"
#include "game/tmap/town/town_layout.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_error.h"
#include "game/main/core/sys_task.h"
#include "game/tmap/lists/town_window.h"
#include "game/tmap/town/unit_builder.h"

namespace {
using W = MakeVREKWork;
using namespace unit_builder;
constexpr u16 NONE = W::NONE, REMOVE = W::REMOVE;
constexpr u32 SLOTS = W::SLOTS;
// The entries' ranges: 0-5 from the body-part table, 6-11 the equipment,
// 12-15 the inner parts from the weapon table.
constexpr u32 EQUIP_ENTRY = 6, WEAPON_ENTRY = 12;
// The part item (and colour area) of entries 0-5.
constexpr u32 BODY_PART_OF[EQUIP_ENTRY] = {0, 5, 4, 3, 2, 1};
constexpr u32 FIRST_WEAPON_PART = 6;
// Colour areas of the inner parts (the second for weapon kinds 8 and 10)
// and of the equipment by mount code 2, 3 and 4.
constexpr u32 WEAPON_COLOUR = 6, WEAPON_COLOUR_2 = 7, EQUIP_COLOUR_2 = 8, EQUIP_COLOUR_3 = 9, EQUIP_COLOUR_4 = 10;
constexpr u8 WEAPON_KIND_A = 8, WEAPON_KIND_B = 10;
// The file tables' first items; the second set of equipment rows of mount
// code 4 from item 435 on, keyed item + 417.
constexpr u32 EQUIP_FIRST = 412, WEAPON_FIRST = 351;
constexpr u16 EQUIP_SECOND_SET = 435, EQUIP_SECOND_KEY = 417;
constexpr u8 HIDDEN_FIRST = 31, HIDDEN_LAST = 34;  // equipment categories that show no model
constexpr u16 ANIMATED_FLAGS = 0x000E;
constexpr u32 FILE_ROW = 4, LIGHT_ROW = 3;
constexpr s32 NO_MODEL_FILE = -1;

// One of an entry's two step machines: its built, loading and requested
// key (or texture file), its step and its read request index.
struct Side {
    Field<u16> built, loading, wanted;
    Field<u8> step;
    Field<s8> read;
    bool model;
};
constexpr Side MODEL{W::installed, W::pending, W::requested, W::modelStep, W::modelRead, true};
constexpr Side TEXTURE{W::installedTex, W::pendingTex, W::requestedTex, W::texStep, W::texRead, false};

struct Builder {
    EeCtx* c;
    const TownLayout& L;
    u32 self;  // the running function, for the calls it makes
    u32 w;

    u32 word(const Off& row) const { return L.at(c, row); }

    // The file row of a key in the table of entry k.
    u32 file_row(u32 k, u16 key) const {
        if (k < EQUIP_ENTRY) return word(L.MakeVREK_BodyFileTable) + FILE_ROW * key;
        if (k < WEAPON_ENTRY) return word(L.MakeVREK_EquipFileTable) + FILE_ROW * ((u32)key - EQUIP_FIRST);
        return word(L.MakeVREK_WeaponFileTable) + FILE_ROW * ((u32)key - WEAPON_FIRST);
    }
    s16 model_file(u32 k, u16 key) const { return ld<s16>(c, file_row(k, key)); }
    u16 texture_base(u32 k, u16 key) const { return ld<u16>(c, file_row(k, key) + 2); }
    // The body's light row: the merged file's member of each light, 0 none.
    u8 light(u16 body, u32 j) const { return ld<u8>(c, word(L.MakeVREK_LightTable) + LIGHT_ROW * body + j); }
    u8 light_joint(u32 j) const { return ld<u8>(c, word(L.MakeVREK_LightJointTable) + j); }

    // The disc file a side reads for a key.
    u16 file_of(const Side& s, u32 k, u16 key) const { return s.model ? (u16)model_file(k, key) : key; }
    // The FIFO block holding a file that was read, and its release.
    u32 block_of(u16 file) const {
        s32 id = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)file);
        return call<u32>(c, self, addr_of::FIFO_GetHandle, (u32)id);
    }
    void release(u32 block) const {
        call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
        call(c, self, addr_of::FIFO_OpenMemory, block);
    }
    s32 queue_file(u16 file) const {
        return call<s32>(c, self, addr_of::_DISC_RegistReadFile, (u32)file, READ_KIND, 0xFFFFFFFFu);
    }
    s32 read_end(s8 read) const { return call<s32>(c, self, addr_of::DISC_ReadEndChk, (u32)(s32)read); }
    u32 address(u32 block) const { return call<u32>(c, self, addr_of::FIFO_GetAddress, block); }
    u32 member(u32 base, u32 n) const { return call<u32>(c, self, L.at(c, L.MakeVREK_GetMergeFileAdr), base, n); }
    u32 model(s32 slot) const { return call<u32>(c, self, addr_of::B3D_GetModel, (u32)slot); }

    void add_geometry(u32 k) const { call(c, self, L.at(c, L.MakeVREK_AddPartsGeometry), w, k); }
    void del_geometry(u32 k) const { call(c, self, L.at(c, L.MakeVREK_RemovePartsGeometry), w, k); }

    u16 get(Field<u16> f, u32 k) const { return f.get(c, w, k); }
    void set(Field<u16> f, u32 k, u16 v) const { f.set(c, w, k, v); }
    u8 step(const Side& s, u32 k) const { return s.step.get(c, w, k); }
    void set_step(const Side& s, u32 k, u8 v) const { s.step.set(c, w, k, v); }

    // Queues the read of the requested key: it becomes the loading one, or
    // the request stays for the next frame when the queue did not take it.
    void queue(const Side& s, u32 k) const {
        u16 key = get(s.wanted, k);
        s32 r = queue_file(file_of(s, k, key));
        s.read.set(c, w, k, (s8)r);
        if (r < 0) return set_step(s, k, W::STEP_UNQUEUED);
        set(s.loading, k, key);
        set(s.wanted, k, NONE);
        set_step(s, k, W::STEP_READING);
    }
    void release_loading(const Side& s, u32 k) const { release(block_of(file_of(s, k, get(s.loading, k)))); }
    bool poll_read(const Side& s, u32 k) const { return read_end(s.read.get(c, w, k)) == 1; }
    bool cancel(const Side& s, u32 k) const {
        return call<s32>(c, self, addr_of::DISC_ReadCancel, (u32)(s32)s.read.get(c, w, k)) == 1;
    }
    bool cancel_done(const Side& s, u32 k) const {
        return call<s32>(c, self, dll_main_calls.DISC_CancelChk, (u32)(s32)s.read.get(c, w, k)) == 1;
    }
    // Takes what entry k shows off the unit model.
    void take_off(u32 k) const {
        del_geometry(k);
        set(W::requested, k, NONE);
        set(W::installed, k, NONE);
        set_step(MODEL, k, W::STEP_IDLE);
    }

    void assemble(u32 k) const {
        call(c, self, L.at(c, L.MakeVREK_SetPartsModel), w, k);
        set(W::installed, k, get(W::pending, k));
        set(W::installedTex, k, get(W::pendingTex, k));
        set(W::pending, k, NONE);
        set(W::pendingTex, k, NONE);
        set_step(MODEL, k, W::STEP_IDLE);
        set_step(TEXTURE, k, W::STEP_IDLE);
        st<s32>(c, word(L.MakeVREK_Assembled), 1);
    }
    void assemble_if_ready(u32 k) const {
        if (step(MODEL, k) == W::STEP_LOADED && step(TEXTURE, k) == W::STEP_LOADED) assemble(k);
    }

    void model_phase(u32 k) const;
    void texture_phase(u32 k) const;
    void animation() const;
    void status() const;
    void close(u32 rec) const;
};

void Builder::model_phase(u32 k) const {
    const Side& s = MODEL;
    u8 st = step(s, k);
    if (st == W::STEP_IDLE || st == W::STEP_UNQUEUED) {
        u16 want = get(s.wanted, k);
        if (want == REMOVE) return take_off(k);
        if (want == NONE) return;
        if (want == get(s.built, k) && get(W::requestedTex, k) == get(W::installedTex, k)) {
            set(s.wanted, k, NONE);
            return set_step(s, k, W::STEP_IDLE);
        }
        return queue(s, k);
    }
    if (st == W::STEP_CANCELLING) {
        if (!cancel_done(s, k)) return;
        set_step(s, k, W::STEP_IDLE);
        set(s.loading, k, NONE);
        u16 want = get(s.wanted, k);
        if (want == REMOVE) take_off(k);
        else if (want != NONE) queue(s, k);
        return;
    }
    if (st == W::STEP_READING && poll_read(s, k)) {
        set_step(s, k, st = W::STEP_LOADED);
        // The key asked for again while it was read: done for this frame.
        if (get(s.wanted, k) == get(s.loading, k)) return set(s.wanted, k, NONE);
    }
    if (st != W::STEP_READING && st != W::STEP_LOADED) return;

    // What is wanted against what is read or waiting.
    u16 want = get(s.wanted, k), built = get(s.built, k), loading = get(s.loading, k);
    if (want == NONE || (want == built && loading == built)) {
        set(s.wanted, k, NONE);
        return assemble_if_ready(k);
    }
    if (want == built) {
        // The shown key again: drop the other one (taken up at step 0).
        if (st == W::STEP_READING) {
            if (cancel(s, k)) set_step(s, k, W::STEP_CANCELLING);
        } else {
            release_loading(s, k);
            set(s.loading, k, NONE);
            set_step(s, k, W::STEP_IDLE);
        }
        return;
    }
    if (st == W::STEP_LOADED) {
        release_loading(s, k);
        set(s.loading, k, NONE);
        if (want == REMOVE) take_off(k);
        else queue(s, k);
    } else if (loading == want) {
        set(s.wanted, k, NONE);  // that key is being read already
    } else if (cancel(s, k)) {
        set_step(s, k, W::STEP_CANCELLING);
    }
}

void Builder::texture_phase(u32 k) const {
    const Side& s = TEXTURE;
    u8 st = step(s, k);
    if (st == W::STEP_IDLE || st == W::STEP_UNQUEUED) {
        u16 want = get(s.wanted, k);
        if (want == REMOVE) {
            set(s.wanted, k, NONE);
            return set_step(s, k, W::STEP_IDLE);
        }
        if (want != NONE) queue(s, k);
        return;
    }
    if (st == W::STEP_CANCELLING) {
        if (!cancel_done(s, k)) return;
        set_step(s, k, W::STEP_IDLE);
        set(s.loading, k, NONE);
        u16 want = get(s.wanted, k);
        if (want == REMOVE) set(s.wanted, k, NONE);
        else if (want != NONE) queue(s, k);
        return;
    }
    if (st == W::STEP_READING && poll_read(s, k)) set_step(s, k, st = W::STEP_LOADED);
    if (st != W::STEP_READING && st != W::STEP_LOADED) return;

    u16 want = get(s.wanted, k);
    if (want == NONE) return assemble_if_ready(k);
    if (st == W::STEP_LOADED) {
        release_loading(s, k);
        set(s.loading, k, NONE);
        if (want != REMOVE) return queue(s, k);
        set(s.wanted, k, NONE);
        return set_step(s, k, W::STEP_IDLE);
    }
    if (step(MODEL, k) != W::STEP_CANCELLING && want != REMOVE && get(s.loading, k) == want) {
        set(s.wanted, k, NONE);
    } else if (cancel(s, k)) {
        set_step(s, k, W::STEP_CANCELLING);
    }
}

// The unit animation: read (asked again while the queue does not take it),
// put into its slot and its file released, then attached to the unit model.
void Builder::animation() const {
    s8 a = W::anim.get(c, w);
    if (a == W::ANIM_LOADED || a == W::ANIM_ATTACHED) {
    } else if (a < 0) {
        W::anim.set(c, w, (s8)queue_file(ANIM_FILE));
    } else if (read_end(a) == 1) {
        u32 block = block_of(ANIM_FILE);
        call(c, self, dll_main_calls.B3D_SetAnimation, address(block), (u32)ANIM_SLOT);
        release(block);
        W::anim.set(c, w, W::ANIM_LOADED);
    }
    if (W::anim.get(c, w) != W::ANIM_LOADED) return;
    u32 m = model(UNIT_MODEL);
    B3DModel::currentAnim.set(c, m, (s16)ANIM_SLOT);
    B3DModel::t0.set(c, m, 0.0f);
    B3DModel::t1.set(c, m, call<float>(c, self, addr_of::B3D_GetAnimationDuration, (u32)ANIM_SLOT));
    B3DModel::t2.set(c, m, 0.0f);
    B3DModel::t3.set(c, m, 1.0f);
    B3DModel::scene.set(c, m, (s8)ld<u8>(c, word(L.MakeVREK_RenderGroup)));
    W::anim.set(c, w, W::ANIM_ATTACHED);
}

// The status after a frame of building: loading while any entry is busy,
// ready once every entry is assembled and the animation is attached.
void Builder::status() const {
    u32 stat = word(L.MakeVREK_Stat), assembled = word(L.MakeVREK_Assembled);
    s32 now = ld<s32>(c, stat);
    bool busy = false;
    for (u32 k = 0; k < SLOTS; k++) busy |= step(MODEL, k) != W::STEP_IDLE || step(TEXTURE, k) != W::STEP_IDLE;
    if (busy) {
        now = STAT_LOADING;
    } else if (ld<s32>(c, assembled) == 1 && W::anim.get(c, w) == W::ANIM_ATTACHED) {
        u32 m = model(UNIT_MODEL);
        B3DModel::flags.set(c, m, B3DModel::flags.get(c, m) | ANIMATED_FLAGS);
        st<s32>(c, assembled, 0);
        if (now != STAT_STARTED) now = STAT_READY;
    } else if (now != STAT_LOADING && now != STAT_STARTED) {
        now = STAT_READY;
    }
    st<s32>(c, stat, now);
}

// One frame of the close: cancel or release what each entry holds, wait
// out the animation read, and tear the model down once nothing is left.
void Builder::close(u32 rec) const {
    bool busy = false;
    for (u32 k = 0; k < SLOTS; k++)
        for (const Side* s : {&MODEL, &TEXTURE}) {
            u8 st = step(*s, k);
            if (st == W::STEP_READING) {
                if (cancel(*s, k)) set_step(*s, k, st = W::STEP_CANCELLING);
            } else if (st == W::STEP_CANCELLING) {
                if (cancel_done(*s, k)) set_step(*s, k, st = W::STEP_IDLE);
            } else if (st == W::STEP_LOADED) {
                release_loading(*s, k);
                set_step(*s, k, st = W::STEP_IDLE);
            }
            busy |= st == W::STEP_READING || st == W::STEP_CANCELLING;
        }
    s8 a = W::anim.get(c, w);
    if (a >= 0) {
        s32 r = read_end(a);
        if (r == 0) {
            busy = true;
        } else {
            if (r == 1) release(block_of(ANIM_FILE));
            W::anim.set(c, w, W::ANIM_UNQUEUED);  // nothing held, and never asked again
        }
    }
    if (busy) return;

    u16 body = get(W::installed, 0);
    if (body != NONE) {
        s32 n = 0;
        for (u32 j = 0; j < LIGHTS; j++) {
            if (light(body, j) == 0) continue;
            call(c, self, dll_main_calls.B3D_RemoveChildModel, (u32)(FIRST_LIGHT_MODEL + n));
            call(c, self, dll_main_calls.B3D_DelModel, (u32)(FIRST_LIGHT_MODEL + n));
            call(c, self, dll_main_calls.B3D_DelTextureDictionary, (u32)(FIRST_LIGHT_DICT + n));
            n++;
        }
    }
    call(c, self, dll_main_calls.B3D_RemoveGeometry, (u32)UNIT_MODEL, 0xFFFFFFFFu);
    call(c, self, dll_main_calls.B3D_DelModel, (u32)UNIT_MODEL);
    W::cloned.set(c, w, 0);
    for (u32 k = 0; k < SLOTS; k++)
        if (get(W::installed, k) != NONE)
            call(c, self, dll_main_calls.B3D_DelTextureDictionary, (u32)(FIRST_PART_DICT + (s32)k));
    call(c, self, dll_main_calls.B3D_DelAnimation, (u32)ANIM_SLOT);
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, word(L.MakeVREK_TaskRec), 0);
    st<s32>(c, word(L.MakeVREK_Stat), STAT_ENDED);
}

// The builder's work through its handle; 0 once it has closed (or before
// it was started).
u32 builder_work(EeCtx* c, const TownLayout& L) {
    u32 rec = ld<u32>(c, L.at(c, L.MakeVREK_TaskRec));
    return rec ? town_window::task_work(c, rec) : 0;
}

void MakeVREK_TaskStart_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.MakeVREK_TaskStart);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.MakeVREK_Task), W::SIZE, arg(c, 0) & 0xFFFF);
    st<u32>(c, L.at(c, L.MakeVREK_TaskRec), rec);
    Builder b{c, L, self, town_window::task_work(c, rec)};
    W::unitNo.set(c, b.w, NONE);
    for (u32 k = 0; k < SLOTS; k++)
        for (const Side* s : {&MODEL, &TEXTURE}) {
            b.set(s->built, k, NONE), b.set(s->loading, k, NONE), b.set(s->wanted, k, NONE);
            b.set_step(*s, k, W::STEP_IDLE);
            s->read.set(c, b.w, k, -1);
        }
    W::anim.set(c, b.w, (s8)b.queue_file(ANIM_FILE));
    W::node4Lock.set(c, b.w, 1);
    W::childModels.set(c, b.w, 0);
    W::state.set(c, b.w, 0);
    W::cloned.set(c, b.w, 0);
    st<s32>(c, L.at(c, L.MakeVREK_Stat), STAT_STARTED);
    st<s32>(c, L.at(c, L.MakeVREK_RenderGroup), 7);
    st<s32>(c, L.at(c, L.MakeVREK_Assembled), 0);
    ret(c, 1);
}

// A unit change: every entry's geometry comes off, and each entry asks
// for what the unit record gives it (or for its removal when it showed or
// was reading something and is now to show nothing).
void set_unit(EeCtx* c, const TownLayout& L, u32 self, u32 index, bool stock) {
    u32 w = builder_work(c, L);
    if (w == 0) return ret(c, 0);
    Builder b{c, L, self, w};
    for (u32 k = 0; k < SLOTS; k++) {
        b.set(W::requested, k, NONE), b.set(W::requestedTex, k, NONE);
        if (b.get(W::installed, k) == NONE) continue;
        b.del_geometry(k);
        b.set(W::installed, k, NONE), b.set(W::installedTex, k, NONE);
    }
    if (W::cloned.get(c, w) == 0) {
        call(c, self, dll_main_calls.B3D_CloneModel, ld<u32>(c, L.at(c, L.MakeVREK_BaseModel)), (u32)UNIT_MODEL);
        W::cloned.set(c, w, 1);
    }

    u32 unit = stock ? GlbStockVrekRec::at(index) : GlbVrekRec::at(index);
    Field<u16> parts = stock ? GlbStockVrekRec::parts : GlbVrekRec::parts;
    Field<u8> colours = stock ? GlbStockVrekRec::colours : GlbVrekRec::colours;
    auto colour = [&](u32 j) { return colours.get(c, unit, j); };
    auto request = [&](u32 k, u16 key, u16 texture) { b.set(W::requested, k, key), b.set(W::requestedTex, k, texture); };
    auto nothing = [&](u32 k) {
        if (b.get(W::installed, k) != NONE || b.get(W::pending, k) != NONE) request(k, REMOVE, REMOVE);
    };
    for (u32 k = 0; k < EQUIP_ENTRY; k++) {
        u16 p = parts.get(c, unit, BODY_PART_OF[k]);
        if (p == NONE) nothing(k);
        else request(k, p, (u16)(b.texture_base(k, p) + colour(BODY_PART_OF[k])));
    }
    for (u32 k = EQUIP_ENTRY; k < WEAPON_ENTRY; k++) {
        if (stock) {
            nothing(k);
            continue;
        }
        u32 entry = GlbEquipEntry::at(unit + GlbVrekRec::equip, k - EQUIP_ENTRY);
        u16 code = GlbEquipEntry::pos.get(c, entry), item = GlbEquipEntry::item.get(c, entry);
        bool hidden = false;
        if (item != NONE && (code == 3 || code == 4)) {
            u8 category = GlbEquipRec::category.get(c, GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))));
            hidden = category >= HIDDEN_FIRST && category <= HIDDEN_LAST;
        }
        if (item == NONE || code == 0 || code == 1 || code == 5 || hidden) {
            nothing(k);
            continue;
        }
        u16 key = (u16)(code == 4 && item >= EQUIP_SECOND_SET ? item + EQUIP_SECOND_KEY : item);
        u32 area = code == 2 ? EQUIP_COLOUR_2 : code == 3 ? EQUIP_COLOUR_3 : code == 4 ? EQUIP_COLOUR_4 : 0;
        u16 base = b.texture_base(k, key);
        request(k, key, (u16)(area ? base + colour(area) : base));
    }
    for (u32 k = WEAPON_ENTRY; k < SLOTS; k++) {
        u16 p = parts.get(c, unit, FIRST_WEAPON_PART + k - WEAPON_ENTRY);
        if (p == NONE || b.model_file(k, p) == NO_MODEL_FILE) {
            nothing(k);
            continue;
        }
        u8 kind = GlbPartsRec::kind.get(c, GlbPartsRec::at(GlbItemRec::index.get(c, GlbItemRec::at(p))));
        u32 area = kind == WEAPON_KIND_A || kind == WEAPON_KIND_B ? WEAPON_COLOUR_2 : WEAPON_COLOUR;
        request(k, p, (u16)(b.texture_base(k, p) + colour(area)));
    }

    W::unitNo.set(c, w, (u16)(stock ? W::STOCK_UNIT | index : index));
    W::state.set(c, w, 1);
    W::childModels.set(c, w, b.get(W::installed, 0) == b.get(W::requested, 0) ? 1 : 0);
    ret(c, 1);
}

void MakeVREK_SetCharaUnitNo_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.MakeVREK_SetCharaUnitNo);
    u32 index = arg(c, 0);
    if (index >= GlbVrekRec::COUNT) sys_error3(c, self, L.at(c, L.MakeVREK_CharaUnitNoErrorText), index);
    set_unit(c, L, self, index, false);
}

void MakeVREK_SetStockUnitNo_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.MakeVREK_SetStockUnitNo);
    u32 index = arg(c, 0);
    if (index >= GlbStockVrekRec::COUNT) sys_error3(c, self, L.at(c, L.MakeVREK_StockUnitNoErrorText), index);
    set_unit(c, L, self, index, true);
}

void MakeVREK_Reflesh_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.MakeVREK_Reflesh);
    u32 w = builder_work(c, L);
    if (w == 0) return ret(c, 0);
    u16 unit = W::unitNo.get(c, w);
    if (unit == NONE) sys_error3(c, self, L.at(c, L.MakeVREK_RefleshErrorText), (u32)unit);
    if (unit & W::STOCK_UNIT) call(c, self, L.at(c, L.MakeVREK_SetStockUnitNo), (u32)(unit & 0x7FFF));
    else call(c, self, L.at(c, L.MakeVREK_SetCharaUnitNo), (u32)unit);
    ret(c, 1);
}

void MakeVREK_GetStat_body(EeCtx* c, const TownLayout& L) { ret(c, ld<s32>(c, L.at(c, L.MakeVREK_Stat))); }

// The unit model's render group and the body's light models: each light
// position of the built body's row that holds a light takes the next of
// slots 10-12.
template <class F>
void each_light_model(EeCtx* c, const TownLayout& L, u32 self, u32 w, F fn) {
    Builder b{c, L, self, w};
    u16 body = b.get(W::installed, 0);
    if (body == NONE) return;
    s32 slot = FIRST_LIGHT_MODEL;
    for (u32 j = 0; j < LIGHTS; j++)
        if (b.light(body, j) != 0) fn(b.model(slot++));
}

void MakeVREK_SceneSetModel_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.MakeVREK_SceneSetModel);
    u32 w = builder_work(c, L);
    if (w == 0) return;
    s8 group = (s8)arg<u8>(c, 0);
    B3DModel::scene.set(c, call<u32>(c, self, addr_of::B3D_GetModel, (u32)UNIT_MODEL), group);
    each_light_model(c, L, self, w, [&](u32 m) {
        B3DModel::scene.set(c, m, group);
        B3DModel::flags.set(c, m, B3DModel::flags.get(c, m) | 1);
    });
}

void MakeVREK_LightDispOFF_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.MakeVREK_LightDispOFF);
    u32 w = builder_work(c, L);
    if (w == 0) return;
    each_light_model(c, L, self, w, [&](u32 m) { B3DModel::flags.set(c, m, B3DModel::flags.get(c, m) & ~1u); });
}

void MakeVREK_Close_body(EeCtx* c, const TownLayout& L) {
    u32 w = builder_work(c, L);
    if (w == 0) return ret(c, 0);
    W::state.set(c, w, 2);
    ret(c, 1);
}

void MakeVREK_Task_body(EeCtx* c, const TownLayout& L) {
    u32 rec = arg(c, 0);
    Builder b{c, L, L.at(c, L.MakeVREK_Task), town_window::task_work(c, rec)};
    s16 state = W::state.get(c, b.w);
    if (state == 2) return b.close(rec);
    b.animation();
    if (state != 1) return;
    for (u32 k = 0; k < SLOTS; k++) b.model_phase(k);
    for (u32 k = 0; k < SLOTS; k++) b.texture_phase(k);
    b.status();
}

// Assembles entry k from its two loaded files.
void MakeVREK_SetPartsModel_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.MakeVREK_SetPartsModel);
    u32 k = arg<u8>(c, 1);
    Builder b{c, L, self, arg(c, 0)};
    if (b.get(W::installed, k) != NONE) b.del_geometry(k);
    u16 key = b.get(W::pending, k);
    u32 model_block = b.block_of((u16)b.model_file(k, key));
    u32 texture_block = b.block_of(b.get(W::pendingTex, k));
    u32 textures = b.address(texture_block);
    u32 file = b.address(model_block);
    u32 stream = k == 0 ? b.member(file, 0) : file;
    s32 dict = FIRST_PART_DICT + (s32)k;
    call(c, self, dll_main_calls.B3D_SetTextureDictionary, textures, (u32)dict);
    call(c, self, dll_main_calls.B3D_SetModel, stream, (u32)dict, (u32)PART_MODEL);
    b.add_geometry(k);
    if (k == 0 && W::childModels.get(c, b.w) == 0) {
        // The body's light models: member m of the merged file and their
        // dictionary member m + 1, joined at the light's node.
        s32 n = 0;
        for (u32 j = 0; j < LIGHTS; j++) {
            u8 m = b.light(key, j);
            if (m == 0) continue;
            u32 light_model = b.member(file, m), light_textures = b.member(file, m + 1u);
            call(c, self, dll_main_calls.B3D_SetTextureDictionary, light_textures, (u32)(FIRST_LIGHT_DICT + n));
            call(c, self, dll_main_calls.B3D_SetModel, light_model, (u32)(FIRST_LIGHT_DICT + n), (u32)(FIRST_LIGHT_MODEL + n));
            u32 node = b.light_joint(j);
            call(c, self, dll_main_calls.B3D_JointModel, (u32)UNIT_MODEL, (u32)(FIRST_LIGHT_MODEL + n), node, node);
            n++;
        }
    }
    b.release(texture_block);
    b.release(model_block);
}

// Member n of a merged file: its offset is the u32 at 12 + 4n.
void MakeVREK_GetMergeFileAdr_body(EeCtx* c, const TownLayout&) {
    u32 base = arg(c, 0), n = arg(c, 1);
    ret(c, base + ld<u32>(c, base + 12 + 4 * n));
}

template <const TownLayout& L>
constexpr LayoutFunc unit_builder_funcs[] = {
    {&L.MakeVREK_TaskStart, SIZE_UNKNOWN, layout_entry<L, MakeVREK_TaskStart_body>},
    {&L.MakeVREK_SetCharaUnitNo, SIZE_UNKNOWN, layout_entry<L, MakeVREK_SetCharaUnitNo_body>},
    {&L.MakeVREK_SetStockUnitNo, SIZE_UNKNOWN, layout_entry<L, MakeVREK_SetStockUnitNo_body>},
    {&L.MakeVREK_Reflesh, SIZE_UNKNOWN, layout_entry<L, MakeVREK_Reflesh_body>},
    {&L.MakeVREK_GetStat, SIZE_UNKNOWN, layout_entry<L, MakeVREK_GetStat_body>},
    {&L.MakeVREK_SceneSetModel, SIZE_UNKNOWN, layout_entry<L, MakeVREK_SceneSetModel_body>},
    {&L.MakeVREK_LightDispOFF, SIZE_UNKNOWN, layout_entry<L, MakeVREK_LightDispOFF_body>},
    {&L.MakeVREK_Close, SIZE_UNKNOWN, layout_entry<L, MakeVREK_Close_body>},
    {&L.MakeVREK_Task, SIZE_UNKNOWN, layout_entry<L, MakeVREK_Task_body>},
    {&L.MakeVREK_SetPartsModel, SIZE_UNKNOWN, layout_entry<L, MakeVREK_SetPartsModel_body>},
    {&L.MakeVREK_GetMergeFileAdr, SIZE_UNKNOWN, layout_entry<L, MakeVREK_GetMergeFileAdr_body>},
};
}  // namespace

TOWN_REGISTER(unit_builder, "the unit model builder", unit_builder_funcs);
