// The units' refresh at play start: fixed-pose enemies are placed and
// turned to the battle line; every other unit is placed, shown again with
// its motion models, given its hand weapon, has its status markers rebuilt
// and its look-at callback re-installed, and has its common model put under
// it. The status-marker refresh runs before every step set-up.
#include "game/sento/playback/play_refresh.h"

#include "game/main/core/glb_data.h"
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/stage_access.h"

namespace {
// Capacity of each of the two lists in hand_weapon, and the cap on how many entries it reads back.
constexpr u32 WEAPON_LIST = 16;
constexpr u16 SHOWN = 1;
constexpr u8 NONE = 0xFF, REBUILD = 0x80;
constexpr u8 FIXED_POSE = 1, POSE_FREE = 2;  // the unit state bits

using ses_units::motion_rec;
using ses_units::unit_rec;
using ses_units::get_model;
u32 common_slot(EeCtx* c, const SentoLayout& L, u32 u) { return ld<u32>(c, L.at(c, L.SesUnitCommonModelSlot) + 4 * u); }

// Puts a matrix's position at p and marks it changed.
void place(EeCtx* c, u32 self, u32 matrix, const float p[3]) {
    // The position starts at byte 48, after twelve floats, so y goes to matrix + 52. Those earlier
    // floats are not written here, which keeps the model's orientation.
    for (u32 k = 0; k < 3; k++) st<float>(c, matrix + 48 + 4 * k, p[k]);
    call(c, self, addr_of::B3D_MatrixUpdate, matrix);
}
void keep_stand(EeCtx* c, u32 m, const float p[3]) {
    for (u32 k = 0; k < 3; k++) SesMotionRec::standPos.set(c, m, k, p[k]);
}

// Shows the unit's hand weapon: the first usable weapon held in the hand
// that needs the melee-motion file; none takes the display off.
void hand_weapon(EeCtx* c, u32 self, const SentoLayout& L, u32 u) {
    // Two lists of 16-bit values share these 64 bytes: item ids from 0, hand positions from 32.
    GuestFrame f(c, 4 * WEAPON_LIST);
    u32 ids = f.addr(0), pos = f.addr(2 * WEAPON_LIST);
    s32 n = sento_call(c, self, L, L.SentoNaibu_GetSobiBuki, u, ids, pos);
    // A zero or negative result gives an empty loop and so ends in the erase call; a result of 20
    // is cut to 16, so the loop stays inside the frame.
    u32 count = n <= 0 ? 0 : (u32)n < WEAPON_LIST ? (u32)n : WEAPON_LIST;
    for (u32 i = 0; i < count; i++) {
        u16 id = ld<u16>(c, ids + 2 * i);
        // Position 0 is the hand. The test comes first, so the load check is called only for items
        // held there.
        if (ld<s16>(c, pos + 2 * i) != 0 || sento_call(c, self, L, L.SES_KakutoFileLoadCheck, (u32)id) != 1) continue;
        sento_call(c, self, L, L.SEF_WeaponDispChange, u, (u32)GlbItemRec::index.get(c, GlbItemRec::at(id)), 1u, 0u, 1u);
        return;
    }
    sento_call(c, self, L, L.SEF_WeaponEraseCustomVREK, u, 1u);
}

void refresh_unit(EeCtx* c, u32 self, const SentoLayout& L, u32 u) {
    u32 model = get_model(c, self, SesUnitRec::model.get(c, unit_rec(c, L, u)));
    if (!model) return;  // no record for the slot: nothing to place
    u32 m = motion_rec(c, L, u);
    u8 state = ld<u8>(c, L.at(c, L.SesUnitStateTbl) + u);
    u32 sp = L.at(c, L.SesStandPosTbl) + 12 * u;
    float p[3] = {ld<float>(c, sp), ld<float>(c, sp + 4), ld<float>(c, sp + 8)};
    bool enemy = sento_enemy_side(u);
    u32 matrix = B3DModel::rootMatrix.get(c, model);

    // State 1 takes this branch, state 3 does not, and a player unit never does. It returns early,
    // so show flag, hand weapon, markers and look-at callback stay untouched.
    if (enemy && (state & FIXED_POSE) && !(state & POSE_FREE)) {
        place(c, self, matrix, p);
        keep_stand(c, m, p);
        GuestFrame f(c, 12);
        u32 at = f.addr(0);
        st<float>(c, at, p[0]);
        st<float>(c, at + 4, p[1]);
        // The target keeps the unit's own x and y with z at 0: a unit at (120, 0, -300) is turned
        // to (120, 0, 0).
        st<float>(c, at + 8, 0.0f);
        call(c, self, addr_of::B3D_SetMatrixLookAt, matrix, at, L.at(c, L.SesStandUpVec));
        return;
    }

    u16 flags = B3DModel::flags.get(c, model);
    // Only a unit that was hidden gets its hand model changed; one already shown skips this block.
    if (!(flags & SHOWN)) {
        B3DModel::flags.set(c, model, (u16)(flags | SHOWN));
        if (u32 common = get_model(c, self, (s32)common_slot(c, L, u)))
            B3DModel::flags.set(c, common, (u16)(B3DModel::flags.get(c, common) | SHOWN));
        // True for an enemy of model kind 1 or 2 whatever its state; for the others it depends on
        // the FIXED_POSE bit being clear.
        bool first_set = (enemy && sento_call(c, self, L, L.SES_GetEnemyModelKind, u) != 0) || !(state & FIXED_POSE);
        sento_call(c, self, L, L.SES_ChangeHandModel, u, first_set ? 1u : 0u);
    }
    if (ld<u8>(c, L.at(c, L.SesWeaponDispLock)) == 0 &&
        !(enemy && sento_call(c, self, L, L.SES_GetEnemyModelKind, u) == 2))
        hand_weapon(c, self, L, u);
    place(c, self, matrix, p);
    keep_stand(c, m, p);

    // The order must match bits 0, 1 and 2 of shown, the same pairing play_refresh_markers uses.
    const Field<u8>* marks[3] = {&SesMotionRec::effect0, &SesMotionRec::effect4, &SesMotionRec::effect2};
    for (u32 b = 0; b < 3; b++) {
        if (!(SesMotionRec::shown.get(c, m) & (1u << b))) continue;
        u8 slot = marks[b]->get(c, m);
        if (slot != NONE) sento_call(c, self, L, L.SEF_FuncDelete, (u32)slot);
        // NONE lets play_refresh_markers register the effect anew, and REBUILD asks it to. The
        // marker bit itself stays set: shown 0x03 becomes 0x83.
        marks[b]->set(c, m, NONE);
        SesMotionRec::shown.set(c, m, (u8)(SesMotionRec::shown.get(c, m) | REBUILD));
    }

    // The old callback is cleared first, because its slot number is overwritten below.
    u8 cb = SesMotionRec::lookAtSlot.get(c, m);
    if (cb != NONE) sento_call(c, self, L, L.SES_ClearModelCallback, u, (u32)cb);
    SesMotionRec::faceUnit.set(c, m, (u8)u);
    SesMotionRec::lookAtSlot.set(c, m, (u8)sento_call(c, self, L, L.SES_SetModelCallback, u, L.at(c, L.SES_LookAtCB)));

    GuestFrame f(c, 12);
    u32 out = f.addr(0);
    sento_call(c, self, L, L.SES_GetModelPosition, u, out);
    if (u32 common = get_model(c, self, (s32)common_slot(c, L, u))) {
        float q[3] = {ld<float>(c, out), ld<float>(c, out + 4), ld<float>(c, out + 8)};
        place(c, self, B3DModel::rootMatrix.get(c, common), q);
    }
}
}  // namespace

void play_refresh_units(EeCtx* c, u32 self, const SentoLayout& L) {
    for (u32 u = 0; u < SENTO_UNITS; u++)
        if (SesUnitRec::model.get(c, unit_rec(c, L, u)) != -1) refresh_unit(c, self, L, u);
}

void play_refresh_markers(EeCtx* c, u32 self, const SentoLayout& L) {
    for (u32 u = 0; u < SENTO_UNITS; u++) {
        s32 slot = SesUnitRec::model.get(c, unit_rec(c, L, u));
        if (slot == -1) continue;
        u32 model = get_model(c, self, slot);
        u32 m = motion_rec(c, L, u);
        u8 bits = SesMotionRec::shown.get(c, m);
        // A hidden unit keeps its REBUILD bit, so a later call can still rebuild its markers.
        if (!model || !(B3DModel::flags.get(c, model) & SHOWN) || !(bits & REBUILD)) continue;
        auto mark = [&](const Field<u8>& f, u32 kind) {
            if (f.get(c, m) == NONE) f.set(c, m, (u8)sento_call(c, self, L, L.SEF_FuncRgst, kind, u, u, 0u, 0u, 0u, (u32)-1));
        };
        if (bits & 1) mark(SesMotionRec::effect0, 30);
        if (bits & 2) mark(SesMotionRec::effect4, 31);
        // Bit 1 takes precedence over bit 2: with both set, only kind 31 is registered.
        if ((bits & 4) && !(bits & 2)) mark(SesMotionRec::effect2, 32);
        // shown is read again instead of reusing bits, so a change made during the registrations
        // is not lost.
        SesMotionRec::shown.set(c, m, (u8)(SesMotionRec::shown.get(c, m) & ~REBUILD));
    }
}
