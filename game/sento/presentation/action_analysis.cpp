// The turn analysis: before an action of the turn plays, what it needs. Its
// steps give the disc files to load (SesLoadFileList), through the motion
// analyses the animations (SesAnimRgst), the voice and enemy sounds with
// their units (SesSoundSlot) and the camera data of each step (registered
// with the camera data registry).
#include "game/sento/presentation/analysis_lists.h"
#include "game/sento/presentation/present_funcs.h"

using namespace ses_analysis;

namespace {
constexpr u16 CAMERA_NONE = 0xFFFF;
constexpr u32 CAMERA_KINDS = 127;  // the step kinds SesCameraKindOfStep covers
constexpr u16 KIND_SIDE = 95, KIND_CHARGE = 42, KIND_SIDE_CAMERA = 89, KIND_TECH_NO_VOICE = 33;
// The negative entries of SesKindFileList: each picks a branch of the kind's files loop. Any other
// value is taken as a file number and appended as it stands.
constexpr s16 E_NOTHING = -1, E_TECH = -2, E_USE_ITEM = -3, E_BY_ID = -4, E_FIXED = -5;
constexpr u16 FIXED_FILE = 16686;
constexpr u32 FIXED_SOUND = 235, ENEMY_SOUND = 246;
// First entry of each pair in SesSoundSlot: entries 0 and 1 take voices, entries 2 and 3 the enemy
// sound.
constexpr u32 VOICE_PAIR = 0, ENEMY_PAIR = 2;
constexpr u32 USE_ITEM_FIRST = 852;

// The state of one run over an action's steps. Each step adds to the same load list, so the count
// has to pass through every append and every motion analysis in turn.
struct Analysis {
    EeCtx* c;
    const SentoLayout& L;
    u32 self;
    u32 count = 0;
    u32 dropped = 0;  // files past the load list's room

    void append(u16 f) { count = append_file(c, L, count, f, &dropped); }
    // Appends the s16 files of a table row up to its -1 or its end.
    void append_row(u32 row, u32 width) {
        // A full row has no -1, so the width is what ends it. The width must match the row stride
        // the caller uses: 5 files for 10 bytes, 12 for 24, 3 for 6.
        for (u32 i = 0; i < width; i++) {
            s16 f = ld<s16>(c, row + 2 * i);
            if (f == -1) break;
            append((u16)f);
        }
    }
    void append_sound_file(u32 sound) {
        append((u16)call<s32>(c, self, dll_main_calls.SNDDRV_GetFileId, sound));
    }
    u32 slot(u32 i) const { return L.at(c, L.SesSoundSlot) + SesSoundSlot::SIZE * i; }
    // The first free entry of a pair takes the sound; with both taken the
    // game stops.
    void take_free(u32 pair, u32 sound, u8 unit, const Off& full) {
        // An entry is free while its sound is -1. The analysis does not clear the entries at its
        // start, so what is already held there counts against the pair.
        u32 e = slot(pair);
        if (SesSoundSlot::sound.get(c, e) != -1) e = slot(pair + 1);
        if (SesSoundSlot::sound.get(c, e) != -1) sento_stop(c, self, L, full);
        SesSoundSlot::sound.set(c, e, (s32)sound);
        SesSoundSlot::unit.set(c, e, (s32)unit);
    }
    // A voice sound already held by one voice entry moves the other entry
    // to this unit and loads nothing more; else it takes a free entry and
    // its file is loaded.
    void take_voice(u32 sound, u8 unit, const Off& full) {
        // Example: entry 0 holds sound 12 for unit 1. When unit 3 needs sound 12 too, entry 1
        // becomes sound 12 for unit 3, whatever it held, and no file is appended since entry 0's
        // use already asked for it.
        for (u32 i = 0; i < 2; i++) {
            if (SesSoundSlot::sound.get(c, slot(i)) != (s32)sound) continue;
            u32 other = slot(1 - i);
            SesSoundSlot::sound.set(c, other, (s32)sound);
            SesSoundSlot::unit.set(c, other, (s32)unit);
            return;
        }
        take_free(VOICE_PAIR, sound, unit, full);
        append_sound_file(sound);
    }
    // The motion analysis gets the current count and returns the new one, which must replace ours
    // or later appends would overwrite its files. It is not given the dropped counter.
    void motion(const Off& fn, u32 rec, u8 n) { count = sento_call<u32>(c, self, L, fn, rec, count, (u32)n); }
    void camera(u32 kind, u32 unit, u32 target, s32 value, u32 gate) {
        sento_call(c, self, L, L.SEC_RgstCameraData, kind, unit, target, (u32)value, gate);
    }
};

bool side_of(u8 a, u8 b) { return sento_enemy_side(a) == sento_enemy_side(b); }
bool one_of(u16 k, std::initializer_list<u16> kinds) {
    for (u16 x : kinds)
        if (x == k) return true;
    return false;
}
u32 weapon_part(EeCtx* c, u16 item) { return GlbItemRec::index.get(c, GlbItemRec::at(item & 0x7FFF)); }
// Valid only for ids of 49 and up: a lower id would wrap to a huge offset. Both users test this
// before calling.
u16 charge_map(EeCtx* c, const SentoLayout& L, u16 id) { return ld<u8>(c, L.at(c, L.SesChargeIdMap) + (u32)(id - 49)); }
// The item may carry the second-hand bit 15, as the check masks it off itself. Equipment kinds
// outside 5-34 answer 0, so they add no weapon files.
bool weapon_kind(EeCtx* c, u32 self, const SentoLayout& L, u16 item) {
    return sento_call(c, self, L, L.SES_WeaponKindCheck, (u32)item) == 1;
}
}  // namespace

// (action n) -> 1 when the load list holds a file, else 0.
void SES_EnshutsuDataAnalysis_body(EeCtx* c, const SentoLayout& L) {
    u8 n = arg<u8>(c, 0);
    Analysis a{c, L, L.at(c, L.SES_EnshutsuDataAnalysis)};
    u32 list = L.at(c, L.SesLoadFileList);
    for (u32 i = LOAD_LIST; i-- > 0;) st<u16>(c, list + 2 * i, NONE);
    st<u8>(c, L.at(c, L.SesAnimRgstCount), 0);

    u32 starts = L.at(c, L.SesActionStepStart), steps = L.at(c, L.SesStepTbl);
    // The steps of action n run from its own start up to, but not including, the start of action n
    // + 1, so the table needs an entry after the last action. Starts of 3 and 7 give steps 3 to 6;
    // equal starts give none.
    u32 end = ld<u16>(c, starts + 2u * n + 2) & 0xFF;
    for (u32 idx = ld<u16>(c, starts + 2u * n); idx < end; idx++) {
        u32 rec = SesStepRec::at(steps, idx);
        u8 unit = SesStepRec::unit.get(c, rec), target = SesStepRec::target.get(c, rec);
        u16 k = SesStepRec::kind.get(c, rec), id = SesStepRec::id.get(c, rec), second = SesStepRec::id2.get(c, rec);
        u32 gate = SesStepRec::flags.get(c, rec) & 3;
        // The kind's entries in SesKindFileList are lo to hi - 1, with hi read from the next
        // kind's start.
        s32 lo = ld<s32>(c, L.at(c, L.SesKindFileRange) + 4u * k);
        s32 hi = ld<s32>(c, L.at(c, L.SesKindFileRange) + 4u * k + 4);

        // The motions. A side's step stands for its enemies' groups: the
        // first standard-model enemy plays the group's motion, each special
        // kind its own, with the step's unit lent to it.
        if (k == KIND_SIDE && sento_enemy_side(unit)) {
            u32 bits = group_bits(c, L);
            // Runs the analysis for the first present enemy that fits, and only if the group's bit
            // is set. The analysis reads the unit from the step record, so the record is changed
            // for the call and must be put back before the loop goes on.
            auto lend = [&](u32 bit, const Off& fn, auto&& fits) {
                if (!(bits & bit)) return;
                for (u8 u = SENTO_ENEMY0; u < SENTO_UNITS; u++) {
                    if (enemy_no(c, u) == NONE || !fits(u)) continue;
                    SesStepRec::unit.set(c, rec, u);
                    a.motion(fn, rec, n);
                    SesStepRec::unit.set(c, rec, unit);
                    return;
                }
            };
            lend(1, L.SES_UnitMotionDataAnalysis,
                 [&](u8 u) { return sento_call(c, a.self, L, L.SES_GetEnemyModelKind, (u32)u) != 2; });
            // Bits 2 and 4 of the group bits belong to the two entries of SesSpecialEnemyVrek,
            // matched by the enemy's Vrek number.
            for (u32 i = 0; i < 2; i++) {
                u16 v = ld<u16>(c, L.at(c, L.SesSpecialEnemyVrek) + 2 * i);
                lend(2u << i, L.SES_SpecialMotionDataAnalysis, [&](u8 u) { return enemy_vrek_no(c, u) == v; });
            }
        } else if (k != KIND_SIDE && sento_enemy_side(unit) &&
                   sento_call(c, a.self, L, L.SES_GetEnemyModelKind, (u32)unit) == 2) {
            a.motion(L.SES_SpecialMotionDataAnalysis, rec, n);
        } else {
            a.motion(L.SES_UnitMotionDataAnalysis, rec, n);
        }

        // The weapon's files.
        if (one_of(k, {6, 7, 8, 83, 84, 85, 86, 87, 88, 107, 108, 109, 113, 114, 115}) && weapon_kind(c, a.self, L, id)) {
            // Each pair is two u16 file numbers, indexed by the item's equipment record and not by
            // the item: index 10 reads the files at bytes 40 and 42.
            u32 pair = L.at(c, L.SesWeaponFilePair) + 4 * weapon_part(c, id);
            a.append(ld<u16>(c, pair));
            a.append(ld<u16>(c, pair + 2));
        }

        // The kind's files.
        if (k != KIND_SIDE) {
            for (s32 j = lo; j < hi; j++) {
                s16 e = ld<s16>(c, L.at(c, L.SesKindFileList) + 2u * (u32)j);
                if (e == E_TECH) {
                    a.append_row(L.at(c, L.SesTechFileTbl) + 10u * id, 5);
                    // The technique's files are already appended here; only its voice is skipped.
                    if (GlbTechRec::techKind.get(c, GlbTechRec::at(id)) == 1 && k == KIND_TECH_NO_VOICE) continue;
                    s16 v = ld<s16>(c, L.at(c, L.SesTechSoundTbl) + 2u * id);
                    // Table values from 1000 up name a voice as value - 1000, so 1040 is sound 40.
                    // Lower values add no voice here.
                    if (v >= 1000) a.take_voice((u32)(v - 1000), unit, L.SesMsgTechVoiceFull);
                } else if (e == E_BY_ID) {
                    a.append_row(L.at(c, L.SesIdFileTbl) + 24u * id, 12);
                } else if (e == E_USE_ITEM) {
                    // The use item tables start at item 852, so a step that reaches this entry
                    // must have an id of at least that.
                    u32 i = (u32)(id - USE_ITEM_FIRST);
                    a.append_row(L.at(c, L.SesUseItemFileTbl) + 6u * i, 3);
                    s16 v = ld<s16>(c, L.at(c, L.SesUseItemSoundTbl) + 2u * i);
                    if (v >= 1000) a.take_voice((u32)(v - 1000), unit, L.SesMsgItemVoiceFull);
                } else if (e == E_FIXED) {
                    a.append(FIXED_FILE);
                    // Unlike the technique and item voices, this takes a new entry even if the
                    // sound is already held, so it can fill the pair by itself.
                    a.take_free(VOICE_PAIR, FIXED_SOUND, unit, L.SesMsgFixedSoundFull);
                    a.append_sound_file(FIXED_SOUND);
                } else if (e != E_NOTHING) {
                    a.append((u16)e);
                }
            }
        }

        // The camera data. The handler table covers kinds 0-126; a later
        // kind has no camera.
        u16 cam = CAMERA_NONE;
        if (k < CAMERA_KINDS) {
            // The table holds code labels, so the handler is recognised by comparing addresses. A
            // label that matches none of the tests is jumped to, and the rest of this body does
            // not run.
            u32 to = jump_word(c, L.at(c, L.SesCameraKindOfStep), k);
            auto is = [&](const Off& label) { return to == L.label(c, label); };
            if (is(L.SES_EnshutsuDataAnalysis_A6C)) cam = (id & 0x7FFF) == 847 || (id & 0x7FFF) == 848 ? 37 : 1;
            else if (is(L.SES_EnshutsuDataAnalysis_AA4)) cam = second == 43 ? 22 : CAMERA_NONE;
            else if (is(L.SES_EnshutsuDataAnalysis_AD0)) cam = side_of(unit, target) ? 42 : 0;
            else if (is(L.SES_EnshutsuDataAnalysis_B18)) cam = 42;
            else if (is(L.SES_EnshutsuDataAnalysis_B20)) cam = 21;
            else if (is(L.SES_EnshutsuDataAnalysis_B28)) cam = 4;
            else if (is(L.SES_EnshutsuDataAnalysis_B30)) cam = 5;
            else if (is(L.SES_EnshutsuDataAnalysis_B38)) cam = 2;
            else if (is(L.SES_EnshutsuDataAnalysis_B40)) cam = 3;
            else if (is(L.SES_EnshutsuDataAnalysis_B48)) cam = 10;
            else if (is(L.SES_EnshutsuDataAnalysis_B50)) cam = 19;
            else if (is(L.SES_EnshutsuDataAnalysis_B58)) cam = 8;
            else if (is(L.SES_EnshutsuDataAnalysis_B60)) cam = 7;
            else if (is(L.SES_EnshutsuDataAnalysis_B68)) cam = 28;
            else if (is(L.SES_EnshutsuDataAnalysis_B70)) {
                // The charge attack's own cameras, else the charge class.
                u32 ch = id;
                // An enemy's id is replaced only when it maps to 28 or more. Id 60 mapped to 30
                // uses the cameras of charge 30; mapped to 20 it stays 60, falls outside 28-48 and
                // gets camera 13.
                if (sento_enemy_side(unit) && id >= 49 && charge_map(c, L, id) >= 28) ch = charge_map(c, L, id);
                if (ch >= 28 && ch <= 48) {
                    // Charge 30 reads range entries 2 and 3 as the start and end of its cameras.
                    // These are registered right here with gate 0, and cam stays CAMERA_NONE so
                    // that nothing is registered a second time below.
                    u32 range = L.at(c, L.SesChargeCameraRange) + 2 * (ch - 28);
                    s32 from = ld<s16>(c, range), to_j = ld<s16>(c, range + 2);
                    for (s32 j = from; j < to_j; j++)
                        a.camera(ld<u16>(c, L.at(c, L.SesChargeCameraKind) + 2u * (u32)j), unit, target, (s16)ch, 0);
                } else {
                    cam = 13;
                }
            } else if (is(L.SES_EnshutsuDataAnalysis_C8C)) cam = 6;
            else if (is(L.SES_EnshutsuDataAnalysis_C94)) cam = 14;
            else if (is(L.SES_EnshutsuDataAnalysis_C9C)) cam = 11;
            else if (is(L.SES_EnshutsuDataAnalysis_CA4)) cam = 12;
            else if (is(L.SES_EnshutsuDataAnalysis_CAC)) cam = CAMERA_NONE;
            else if (is(L.SES_EnshutsuDataAnalysis_CB4)) cam = 29;
            else if (is(L.SES_EnshutsuDataAnalysis_CBC)) cam = 24;
            else return jump(c, to);
        }
        if (cam != CAMERA_NONE) {
            // For this kind the chosen number only decides that there is a camera: kind 36 is
            // registered instead, between the fixed units 1 and 8, ordered by the acting side.
            if (k == KIND_SIDE_CAMERA) {
                if (sento_enemy_side(unit)) a.camera(36, 8, 1, (s16)id, gate);
                else a.camera(36, 1, 8, (s16)id, gate);
            } else {
                a.camera(cam, unit, target, id & 0x7FFF, gate);
            }
        }

        // A charge attack's voice and its weapon's files.
        if (k == KIND_CHARGE) {
            // Here each enemy id from 49 up is mapped, even to a value below 28, unlike the camera
            // choice above.
            u32 ch = sento_enemy_side(unit) && id >= 49 ? charge_map(c, L, id) : id;
            u32 voices = L.at(c, sento_enemy_side(unit) ? L.SesChargeVoiceTblEnemy : L.SesChargeVoiceTbl);
            s16 v = ld<s16>(c, voices + 2 * ch);
            if (v != -1) {
                a.take_free(VOICE_PAIR, (u32)v, unit, L.SesMsgChargeVoiceFull);
                a.append_sound_file((u32)v);
            }
            // The charge's weapon is in the step's second id. Charges 28, 30, 32 and 34 load a
            // further pair from the second table for the same weapon.
            if (ch >= 21 && ch <= 34 && weapon_kind(c, a.self, L, second)) {
                u32 p = weapon_part(c, second);
                u32 pair = L.at(c, L.SesWeaponFilePair) + 4 * p;
                a.append(ld<u16>(c, pair));
                a.append(ld<u16>(c, pair + 2));
                if (ch == 28 || ch == 30 || ch == 32 || ch == 34) {
                    pair = L.at(c, L.SesWeaponFilePair2) + 4 * p;
                    a.append(ld<u16>(c, pair));
                    a.append(ld<u16>(c, pair + 2));
                }
            }
        }

        // The enemy-type sound of a special model.
        if (one_of(k, {23, 24, 25, 26, 27, 33, 45, 52, 68, 69, 120, 121, 122, 123}) && sento_enemy_side(unit) &&
            sento_call(c, a.self, L, L.SES_GetEnemyModelKind, (u32)unit) == 2) {
            u8 t = special_type(c, L, enemy_vrek(c, unit));
            // The table value is only tested: 0xFF means no sound, and anything else gives the
            // same ENEMY_SOUND.
            if (ld<u8>(c, L.at(c, L.SesEnemyTypeSoundTbl) + t) != 0xFF) {
                a.take_free(ENEMY_PAIR, ENEMY_SOUND, unit, L.SesMsgEnemySoundFull);
                a.append_sound_file(ENEMY_SOUND);
            }
        }
    }
    if (a.dropped)
        rt_log("sento", "action %u needs more disc files than the load list holds: %u dropped", n, a.dropped);
    // The result speaks of files only. Cameras may have been registered even when it is 0.
    if (a.count == 0) return ret(c, 0);
    st<u16>(c, list + 2 * a.count, NONE);
    ret(c, 1);
}

SENTO_STAGE_REGISTER(action_analysis, "the turn analysis", action_analysis_funcs);
