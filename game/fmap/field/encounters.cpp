// Random encounters: the distance the player walks inside an encounter area
// of the map drives them. Once per frame the step keeps a team chosen from
// the cell and terrain under the player ready, gives the notice when the
// walked distance passes the lower threshold and, past the upper one, lets
// the battle happen at each step of 10 units with a chance that grows with
// the steps counted. A timed change of the settings (distance, frequency,
// level offset) runs down with the distance walked.
#include "game/fmap/field/field_records.h"
#include "game/main/core/glb_data.h"
#include "game/dll_main_calls.h"

namespace {

using E = FMAP_EncountTeam;
using TW = FMAP_TaskWork;
using AD = FMAP_AreaDir;

constexpr u32 ENC_KIND = 0x00434E45;  // "ENC\0"
constexpr u32 TERRAINS = 12, CELL_SETS = 12;

// An encounter area of the map data.
struct FMAP_EncountArea {
    // The numbers in braces are byte offsets from the start of the area. Twelve terrains at 4
    // bytes each fill bytes 60 to 107, which is why the cells begin at 108.
    static constexpr Field<u32> kind{0};
    static constexpr Field<u16> nSets{26};
    static constexpr Field<float> top{32}, bottom{36}, x0{40}, z0{44}, xExt{48}, zExt{52};
    static constexpr Field<s16> nx{56}, nz{58};
    static constexpr u32 distances = 60;  // {s16 base distance, s16 step count} per terrain
    static constexpr u32 cells = 108;     // 24 bytes each
};
using A = FMAP_EncountArea;
// A set is ten s16 numbers, eight regular teams and two rare ones. A team is 2 bytes followed by
// five s16 enemy numbers, and a cell is twelve s16 set numbers.
constexpr u32 SET_BYTES = 20, TEAM_BYTES = 12, CELL_BYTES = 24;

u32 encount(EeCtx* c, const FieldLayout& L) { return L.pair(c, L.FMAP_encountTeam_hi, L.FMAP_encountTeam_lo); }

// State -1 means that no team is ready, and terrain -1 is what lets choose roll a new one. The old
// enemy numbers stay in the record, so state has to be tested before they are used.
void team_reset(EeCtx* c, u32 e) {
    E::state.set(c, e, -1);
    E::areaNo.set(c, e, -1);
    E::terrain.set(c, e, -1);
    E::setNo.set(c, e, -1);
}
// The ready team dropped, and the notice allowed again.
void drop_team(EeCtx* c, u32 e, u32 w) {
    // The walked distance and the counted steps are left alone, so the next team carries on the
    // same cycle instead of starting it over.
    team_reset(c, e);
    TW::encResultGiven.set(c, w, 0);
    TW::encNotice.set(c, w, 0);
}

struct Pos {
    float x, y, z;
};
Pos player(EeCtx* c, const FieldLayout& L) {
    u32 p = fmap_player_work(c, L) + FMAP_PlayerWork::pos.off;
    return {ld<float>(c, p), ld<float>(c, p + 4), ld<float>(c, p + 8)};
}
// The result is cut to a signed 16-bit value so that -1, no terrain, can be told from the
// attributes.
s16 terrain_under(EeCtx* c, const FieldLayout& L, u32 self) {
    return (s16)call<u32>(c, self, L.at(c, L.FMAP_GetTikeiZokusei), L.pair(c, L.FMAP_playerPos_hi, L.FMAP_playerPos_lo));
}

// The far edges in x and z are excluded, so of two areas side by side one owns the border, and the
// position scaled in choose stays short of the cell count. Both height limits are included.
bool inside(EeCtx* c, u32 a, Pos p) {
    float x0 = A::x0.get(c, a), z0 = A::z0.get(c, a);
    return A::bottom.get(c, a) <= p.y && p.y <= A::top.get(c, a) && x0 <= p.x &&
           p.x < fpu_add(x0, A::xExt.get(c, a)) && z0 <= p.z && p.z < fpu_add(z0, A::zExt.get(c, a));
}
// The team sets follow the cell grid, rounded up to an even address: 109 is the 108 bytes before
// the cells plus 1 for the rounding. With 2 by 3 cells the grid takes 144 bytes, so for an even
// address the sets start at a + 252.
u32 team_sets(EeCtx* c, u32 a) {
    u32 cells = (u32)mul32(mul32(A::nx.get(c, a), A::nz.get(c, a)), (s32)CELL_BYTES);
    return (a + 109 + cells) & ~1u;
}
// The teams follow the sets, again at an even address. The number j counts from 0 and is not
// checked here, so it must name a team of this area.
u32 team_at(EeCtx* c, u32 a, s32 j) {
    u32 u = (team_sets(c, a) + SET_BYTES * A::nSets.get(c, a) + 1) & ~1u;
    return u + TEAM_BYTES * (u32)j;
}

// Walks the area's list: calls `visit(element, n)` for every encounter
// area, n counting them from 1, until it returns true. Returns n.
template <class Visit>
s16 walk(EeCtx* c, const FieldLayout& L, u32 self, u32 area, Visit visit) {
    // Elements of other kinds are passed over without being counted, so n is a position among the
    // encounter areas alone. A result of 0 means the list has none; any other result does not tell
    // whether a visit succeeded, so callers note that themselves.
    s16 n = 0;
    for (u32 ref = AD::encountList.get(c, area); !call<s32>(c, self, L.at(c, L.FMAP_chkNullAddress), ref);
         ref = call<u32>(c, self, L.at(c, L.FMAP_maddressNext), ref)) {
        u32 a = call<u32>(c, self, L.at(c, L.FMAP_maddressChk), ref);
        if (A::kind.get(c, a) != ENC_KIND) continue;
        n = (s16)(n + 1);
        if (visit(a, n)) break;
        preempt(c);
    }
    return n;
}

// The team number a team set's roll names, -1 when it names none.
s32 roll_team(EeCtx* c, u32 self, u32 set) {
    // The used entries are packed to the front, so gaps of -1 in the set take no share of the
    // roll.
    s16 regular[8];
    s32 m = 0;
    for (u32 i = 0; i < 8; i++) {
        s16 t = ld<s16>(c, set + 2 * i);
        if (t != -1) regular[m++] = t;
    }
    s16 rare_a = ld<s16>(c, set + 16), rare_b = ld<s16>(c, set + 18);
    u32 r = call<u32>(c, self, addr_of::RND_Godo0);
    // The top 24 bits times 100 still fit in 32 bits, and the shift leaves a percentage from 0 to
    // 99.
    s32 q = (s32)(((r >> 8) * 100u) >> 24);
    s32 k;
    if (rare_a != -1 && rare_b != -1) {
        // With both rare teams present, 0 to 4 names the first, 5 and 6 the second, and the other
        // 93 values are shared evenly by the regular ones. With four regular teams a q of 50 gives
        // 4 * 43 / 93 = 1, the second team; q = 99 gives 3, so k stays below m.
        if (q <= 4) return rare_a;
        if (q <= 6) return rare_b;
        k = div_q(c, m * (q - 7), 93);
    } else if (rare_a != -1) {
        if (q <= 4) return rare_a;
        k = div_q(c, m * (q - 5), 95);
    } else if (rare_b != -1) {
        if (q <= 1) return rare_b;
        k = div_q(c, m * (q - 2), 98);
    } else {
        k = div_q(c, m * q, 100);
    }
    // A set without regular teams names none.
    return m == 0 ? -1 : regular[k];
}

// The choosing walk: keeps a team of the cell under the player ready.
// Returns the number of encounter areas it met.
s16 choose(EeCtx* c, const FieldLayout& L, u32 self, u32 area, u32 e, u32 w, s16 t) {
    Pos p = player(c, L);
    s8 kind = AD::areaKind.get(c, area);
    return walk(c, L, self, area, [&](u32 a, s16 n) {
        if (!inside(c, a, p)) return false;
        s16 nx = A::nx.get(c, a), nz = A::nz.get(c, a);
        // The distance from the area's edge is scaled to cell units: with 4 cells over 200 units,
        // a player 150 units in stands in column 3.
        s16 ix = (s16)fpu_cvt_w(fpu_div(fpu_mul(fpu_cvt_s(nx), fpu_sub(p.x, A::x0.get(c, a))), A::xExt.get(c, a)));
        s16 iz = (s16)fpu_cvt_w(fpu_div(fpu_mul(fpu_cvt_s(nz), fpu_sub(p.z, A::z0.get(c, a))), A::zExt.get(c, a)));
        // Cells are stored column by column, z running fastest. With nz = 5, column 3 and row 2
        // give cell 17, which is 408 bytes into the grid.
        u32 cell = a + A::cells + (u32)mul32(add32(iz, mul32(nz, ix)), (s32)CELL_BYTES);
        // The cell's team set for the terrain (world map) or for event
        // variable 31; a number outside the cell or the area's sets is none.
        s32 pick = kind == 0 ? t - 1 : call<s32>(c, self, dll_main_calls.EvtGetHensu, 31u);
        // The range check comes before the load, so a variable outside 0 to 11 reads nothing and
        // counts as no set.
        s16 s = pick >= 0 && pick < (s32)CELL_SETS ? ld<s16>(c, cell + 2 * (u32)pick) : (s16)-1;
        if (s < 0 || s >= (s32)A::nSets.get(c, a)) s = -1;
        // The team is kept as long as the area and the set stay the same. Otherwise drop_team puts
        // the terrain back to -1, which the next test takes as leave to roll; without that test a
        // new team would be rolled every frame.
        if (s == -1 || E::areaNo.get(c, e) != n || E::setNo.get(c, e) != s) drop_team(c, e, w);
        if (s == -1 || E::terrain.get(c, e) != -1) return false;
        s32 j = roll_team(c, self, team_sets(c, a) + SET_BYTES * (u32)s);
        // The set matched but named no team, so the walk ends with the team dropped and the state
        // still at -1.
        if (j == -1) return true;
        u32 team = team_at(c, a, j);
        // The enemy numbers start 2 bytes into the team record.
        for (u32 i = 0; i < 5; i++) E::team.set(c, e + 2 * i, (s16)ld<u16>(c, team + 2 + 2 * i));
        E::setNo.set(c, e, s);
        E::state.set(c, e, 1);
        E::teamNo.set(c, e, (s16)j);
        // The terrain is stored on every kind of map, since FMAP_EncountStep compares it with the
        // ground under the player each frame and drops the team when it differs.
        E::terrain.set(c, e, t);
        E::areaNo.set(c, e, n);
        return true;
    });
}

// Copies the ready team out as this frame's result.
void give_result(EeCtx* c, const FieldLayout& L, u32 self, u32 e, s32 steps, float upper) {
    E::ground.set(c, e, (u8)call<u32>(c, self, L.at(c, L.FMAP_getTikeiKind), (u32)(E::terrain.get(c, e) & 0xFF)));
    // Ready takes over the state, which is not -1 at this point. That is how FMAP_Encount and
    // FMAP_EncountChk see that the frame has a result.
    E::ready.set(c, e, E::state.get(c, e));
    for (u32 i = 0; i < 5; i++) E::enemies.set(c, e + 2 * i, (u16)E::team.get(c, e + 2 * i));
    E::steps.set(c, e, (s16)steps);
    E::upper.set(c, e, (s16)fpu_cvt_w(upper));
}

// The result is the first E::RESULT bytes of the record, so out must have room for that many.
void copy_result(EeCtx* c, u32 e, u32 out) {
    for (u32 i = 0; i < E::RESULT; i++) st<u8>(c, out + i, ld<u8>(c, e + i));
}

}  // namespace

// Scales a random number to 0 to n - 1 without a division. Up to 256 the product of 24 random bits
// and n fits in 32 bits; above that 16 bits are used to keep it from overflowing. For n = 400 the
// largest product, 65535 * 400, shifts down to 399.
void FMAP_EncountRand_body(EeCtx* c, const FieldLayout& L) {
    s32 n = arg<s32>(c, 0);
    u32 r = call<u32>(c, L.at(c, L.FMAP_EncountRand), addr_of::RND_Godo0);
    if (n <= 256) return ret(c, ((r >> 8) * (u32)n) >> 24);
    ret(c, (s32)((r >> 16) * (u32)n) >> 16);
}

void FMAP_EncountStep_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_EncountStep);
    u32 w = fmap_task_work(c, L), e = encount(c, L);
    // The last frame's result is cleared before anything else, so each early return below leaves
    // ready at -1 and FMAP_Encount reports nothing.
    E::ground.set(c, e, 0xFF);
    E::ready.set(c, e, -1);
    TW::encNotice.set(c, w, 0);
    u32 area = fmap_area_dir(c, L, self, w);
    s8 kind = AD::areaKind.get(c, area);
    if (kind == 1) return;
    // While this bit is set no team is kept and the rate reads 0, but the distance walked and the
    // steps counted so far are kept for afterwards.
    if (GlbVehicle.get(c) & 0x80) {
        team_reset(c, e);
        TW::encNotice.set(c, w, 0);
        TW::encRate.set(c, w, 0.0f);
        TW::encResultGiven.set(c, w, 0);
        return;
    }
    s16 t = terrain_under(c, L, self);
    // A team belongs to the terrain it was rolled for. It is dropped before choose runs, so that
    // choose can roll one for the new ground in the same frame.
    if (E::terrain.get(c, e) != t) drop_team(c, e, w);
    if (t != -1) {
        if (TW::areaHandle.get(c, w) == 0 || choose(c, L, self, area, e, w, t) == 0) drop_team(c, e, w);
    }
    float moved = TW::moveDist.get(c, w);
    // The distance is added before the test for a ready team, so walking counts towards the
    // thresholds even where no team could be chosen.
    TW::encWalked.set(c, w, fpu_add(TW::encWalked.get(c, w), moved));

    // The timed setting runs down by whole distance units.
    if (GlbEncountTime.get(c) > 0) {
        float left = fpu_add(TW::encTimed.get(c, w), moved);
        TW::encTimed.set(c, w, left);
        // Each unit walked takes one off the time left: 0.4 carried over plus 2.8 moved makes 3.2,
        // which takes off three and carries 0.2. Exactly 1.0 is kept for the next frame.
        while (dp_widen(TW::encTimed.get(c, w)) > 1.0) {
            TW::encTimed.set(c, w, dp_round(dp_widen(TW::encTimed.get(c, w)) - 1.0));
            GlbEncountTime.set(c, (s16)(GlbEncountTime.get(c) - 1));
            if (GlbEncountTime.get(c) <= 0) {
                // A duration of 0 puts the normal settings back and clears the map flags, so the
                // 0x80 bit has to be set after this call or it would be lost.
                call(c, self, L.at(c, L.FMAP_EncountHendou), 100u, 100u, 0u, 0u);
                GlbMapFlags.set(c, 0, GlbMapFlags.get(c, 0) | 0x80);
                break;
            }
            preempt(c);
        }
    } else {
        GlbEncountTime.set(c, 0);
    }
    // Without a ready team there is nothing to meet, so neither the rate nor the steps are
    // touched.
    if (E::state.get(c, e) == -1) return;

    // The thresholds of the encounter area around the player, or the area
    // kind's defaults when the list holds no encounter area.
    float lower = 0, upper = 0;
    s32 steps = 0;
    bool found = false;
    s16 n = 0;
    if (TW::areaHandle.get(c, w) != 0) {
        Pos p = player(c, L);
        n = walk(c, L, self, area, [&](u32 a, s16) {
            if (!inside(c, a, p)) return false;
            // Entry 0 serves the attributes past the table (and below it).
            u32 d = a + A::distances + 4 * (u32)(t >= 1 && t <= (s16)TERRAINS ? t - 1 : 0);
            // The saved distance is a percentage of the terrain's base. A base of 150 at 100 gives
            // thresholds of 110 and 150; at 20 it gives an upper one of 30, and the lower one of
            // -10 is raised to 10.
            s32 q = div_q(c, mul32(GlbEncountDist.get(c), ld<s16>(c, d)), 100);
            lower = fpu_cvt_s(q - 40);
            if (lower < 10.0f) lower = 10.0f;
            upper = fpu_cvt_s(q);
            steps = ld<s16>(c, d + 2);
            found = true;
            return true;
        });
    }
    if (n == 0) {
        if (kind == 0) lower = 50.0f, upper = 150.0f, steps = 400;
        else if (kind == 2) lower = 10.0f, upper = 50.0f, steps = 300;
        else return;
    } else if (!found) {
        // Encounter areas exist, none around the player: nothing to count.
        return;
    }
    if (GlbEncountTime.get(c) > 0) {
        // A saved frequency of 0 leaves the step count as it is.
        s16 freq = (s16)GlbEncountRate.get(c);
        // The frequency is a percentage too: 200 turns 400 steps into 200 and so doubles the
        // chance at each step.
        if (freq != 0) steps = div_q(c, mul32(steps, 100), freq);
    }
    s16 counted = TW::encSteps.get(c, w);
    // The rate is the current chance in percent, so 40 steps counted out of 400 read as 10.0.
    TW::encRate.set(c, w, counted > 0 ? fpu_div(fpu_mul(fpu_cvt_s(counted), 100.0f), fpu_cvt_s(steps)) : 0.0f);

    if (TW::encWalked.get(c, w) > upper) {
        // Distance is gathered here only while the walked total is past the upper threshold. Long
        // moves can give several rolls in one frame, one for each 10 units.
        TW::encPastUpper.set(c, w, fpu_add(TW::encPastUpper.get(c, w), moved));
        while (dp_widen(TW::encPastUpper.get(c, w)) > 10.0) {
            TW::encPastUpper.set(c, w, dp_round(dp_widen(TW::encPastUpper.get(c, w)) - 10.0));
            s16 k = (s16)(TW::encSteps.get(c, w) + 1);
            TW::encSteps.set(c, w, k);
            s32 r = call<s32>(c, self, L.at(c, L.FMAP_EncountRand), (u32)steps);
            // The roll lies between 0 and steps - 1, so the chance is about k in steps: 1 percent
            // at the 4th step of 400, and certain once k reaches steps.
            if (k > r) {
                TW::encResultGiven.set(c, w, 1);
                // With the notice cleared, FMAP_EncountChk takes the result as the battle itself
                // and not as the warning before it.
                TW::encNotice.set(c, w, 0);
                return give_result(c, L, self, e, steps, upper);
            }
            preempt(c);
        }
    }
    // The notice is given once. The flag blocks another until drop_team, the vehicle branch or
    // FMAP_EncountReset clears it.
    if (TW::encWalked.get(c, w) <= lower || TW::encResultGiven.get(c, w) != 0) return;
    TW::encNotice.set(c, w, 1);
    TW::encResultGiven.set(c, w, 1);
    give_result(c, L, self, e, steps, upper);
}

// Runs the frame's step and hands its result out. When 0 is returned, out has not been written.
void FMAP_Encount_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_Encount);
    u32 out = arg(c, 0);
    if (fmap_task_rec(c, L) == 0) return ret(c, 0);
    call(c, self, L.at(c, L.FMAP_EncountStep));
    u32 e = encount(c, L);
    if (E::ready.get(c, e) == -1) return ret(c, 0);
    copy_result(c, e, out);
    ret(c, 1);
}

// Fills out for a team number the caller names, with no roll and no change to the ready team. Byte
// 0 is the ground, bytes 2 to 11 the five enemy numbers and byte 12 is 0; byte 1 is left as it
// was.
void FMAP_EncountTeam_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_EncountTeam);
    s32 j = arg<s16>(c, 0);
    u32 out = arg(c, 1);
    s16 t = terrain_under(c, L, self);
    if (t < 0) t = 1;
    u32 w = fmap_task_work(c, L);
    if (TW::areaHandle.get(c, w) == 0) return ret(c, 0);
    Pos p = player(c, L);
    u32 hit = 0;
    // The visit stores the area and returns true through the comma expression, so the first area
    // around the player is used.
    walk(c, L, self, fmap_area_dir(c, L, self, w), [&](u32 a, s16) { return inside(c, a, p) && (hit = a, true); });
    if (!hit) return ret(c, 0);
    st<u8>(c, out, (u8)call<u32>(c, self, L.at(c, L.FMAP_getTikeiKind), (u32)(t & 0xFF)));
    u32 team = team_at(c, hit, j);
    for (u32 i = 0; i < 10; i++) st<u8>(c, out + 2 + i, ld<u8>(c, team + 2 + i));
    st<u8>(c, out + 12, 0);
    ret(c, 1);
}

// Returns 1 for the notice, 2 for a battle and 0 for neither. It reads what FMAP_EncountStep left
// behind, so the step has to run first in the frame.
void FMAP_EncountChk_body(EeCtx* c, const FieldLayout& L) {
    u32 self = L.at(c, L.FMAP_EncountChk);
    u32 out = arg(c, 0);
    if (fmap_task_rec(c, L) == 0) return ret(c, 0);
    u32 w = fmap_task_work(c, L), e = encount(c, L);
    auto held_back = [&] { return call<s32>(c, self, L.at(c, L.FMAP_EncountLevelChk)) != 0; };
    if (TW::encNotice.get(c, w) != 0) {
        if (held_back()) return ret(c, 0);
        copy_result(c, e, out);
        return ret(c, 1);
    }
    // A battle also needs the enabled flag, which FMAP_EncountSetFlag sets and FMAP_EncountReset
    // clears. The notice above does not depend on it.
    if (E::ready.get(c, e) == -1 || E::enabled.get(c, e) != 1) return ret(c, 0);
    if (!held_back()) {
        copy_result(c, e, out);
        return ret(c, 2);
    }
    // Held back: a new cycle starts.
    TW::encSteps.set(c, w, 0);
    // Starting at 10 and not 0 makes the first move past the upper threshold roll at once, as the
    // total is then over 10.
    TW::encPastUpper.set(c, w, 10.0f);
    TW::encWalked.set(c, w, 0.0f);
    ret(c, 0);
}

void FMAP_EncountHendou_body(EeCtx* c, const FieldLayout& L) {
    s16 dist = arg<s16>(c, 0), freq = arg<s16>(c, 1), dur = arg<s16>(c, 2), level = arg<s16>(c, 3);
    u32 rec = fmap_task_rec(c, L);
    u32 w = rec ? ld<u32>(c, rec + 4) : 0;
    // The settings are globals and can be changed without a field task; the carried fraction lives
    // in the task's work and is cleared only if there is one.
    if (w != 0) TW::encTimed.set(c, w, 0.0f);
    if (dur == 0) {
        GlbEncountRate.set(c, 100);
        GlbMapFlags.set(c, 0, 0);
        GlbEncountDist.set(c, 100);
        GlbEncountTime.set(c, 0);
    } else {
        // The level offset is kept as 7 bits in two's complement, so -3 is stored as 0x7D. Bit
        // 0x80, set when a change runs out, is cleared here.
        GlbMapFlags.set(c, 0, (u8)(level & 0x7F));
        GlbEncountDist.set(c, dist);
        GlbEncountRate.set(c, (u16)freq);
        GlbEncountTime.set(c, dur);
    }
}

void FMAP_EncountRitsu_body(EeCtx* c, const FieldLayout& L) {
    u32 rec = fmap_task_rec(c, L);
    u32 w = rec ? ld<u32>(c, rec + 4) : 0;
    ret(c, w ? TW::encRate.get(c, w) : 0.0f);
}

void FMAP_EncountSetFlag_body(EeCtx* c, const FieldLayout& L) { E::enabled.set(c, encount(c, L), 1); }

// Unlike team_reset this also takes back the enabled flag, so battles wait for the next
// FMAP_EncountSetFlag.
void FMAP_EncountReset_body(EeCtx* c, const FieldLayout& L) {
    u32 e = encount(c, L);
    E::state.set(c, e, -1);
    E::areaNo.set(c, e, -1);
    E::enabled.set(c, e, 0);
    E::terrain.set(c, e, -1);
    E::setNo.set(c, e, -1);
    u32 w = fmap_task_work(c, L);
    TW::encNotice.set(c, w, 0);
    TW::encResultGiven.set(c, w, 0);
}

// Returns 1 when the encounter is to be held back. That needs a timed change still running and an
// offset other than 0; the highest level in the party is then compared with the highest in the
// ready team.
void FMAP_EncountLevelChk_body(EeCtx* c, const FieldLayout& L) {
    if (GlbEncountTime.get(c) <= 0) return ret(c, 0);
    u8 o7 = GlbMapFlags.get(c, 0) & 0x7F;
    if (o7 == 0) return ret(c, 0);
    u32 e = encount(c, L);
    u32 levels = L.pair(c, L.FMAP_enemyLevelTbl_hi, L.FMAP_enemyLevelTbl_lo);
    s32 enemy = 0;
    for (u32 i = 0; i < 5; i++) {
        s16 g = E::team.get(c, e + 2 * i);
        if (g == -1) continue;
        // An enemy number whose record lies past the game data has level 0.
        u32 rec = GlbEnemyKindRec::at((u16)g);
        if (rec + GlbEnemyKindRec::SIZE > GLB_DATA + GLB_DATA_SIZE) continue;
        s32 lv = ld<s8>(c, levels + GlbEnemyKindRec::pilotNo.get(c, rec));
        if (lv > enemy) enemy = lv;
    }
    s32 party = 0;
    for (u32 k = 0; k < 5; k++) {
        u8 ch = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(k));
        // A character number of 255 marks an empty place in the party.
        if (ch == 255) continue;
        s32 lv = GlbPilotRec::level.get(c, GlbPilotRec::at(ch));
        if (lv > party) party = lv;
    }
    // Bit 0x40 is the sign of the 7-bit offset, so 0x7D is 125 - 128 = -3. A party at level 20
    // facing enemies of 22 then holds the encounter back, as 20 >= 19.
    s32 offset = (o7 & 0x40) ? o7 - 128 : o7;
    ret(c, party >= enemy + offset ? 1 : 0);
}

// The table is a template over the layout, so the same bodies serve each layout it is instantiated
// for.
template <const FieldLayout& L>
constexpr LayoutFunc field_encount_funcs[] = {
    {&L.FMAP_EncountStep, 2920, layout_entry<L, FMAP_EncountStep_body>},
    {&L.FMAP_Encount, 136, layout_entry<L, FMAP_Encount_body>},
    {&L.FMAP_EncountTeam, 520, layout_entry<L, FMAP_EncountTeam_body>},
    {&L.FMAP_EncountChk, 276, layout_entry<L, FMAP_EncountChk_body>},
    {&L.FMAP_EncountHendou, 116, layout_entry<L, FMAP_EncountHendou_body>},
    {&L.FMAP_EncountRitsu, 32, layout_entry<L, FMAP_EncountRitsu_body>},
    {&L.FMAP_EncountRand, 84, layout_entry<L, FMAP_EncountRand_body>},
    {&L.FMAP_EncountSetFlag, 16, layout_entry<L, FMAP_EncountSetFlag_body>},
    {&L.FMAP_EncountReset, 60, layout_entry<L, FMAP_EncountReset_body>},
    {&L.FMAP_EncountLevelChk, 304, layout_entry<L, FMAP_EncountLevelChk_body>},
};
MAP_IMAGES_REGISTER(field_encount, "the random encounters", field_encount_funcs, field);
