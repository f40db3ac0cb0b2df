// The enemy AI's first pass written as a plain C++ program over host
// records: the reference of battle_ai_bench.
//
// The records have the game's sizes and field order (their sizes and the
// places of their key fields are checked against the game's own record
// definitions below), so that a walk over them steps over as many bytes as
// the translated pass does. The pass does the same steps on them: the same
// unit queries and ailment listings (each query finds the unit's side
// again, as the game's do), the same candidate lists with their usability
// and target checks, the same sorts and shuffles on the same generator,
// the same pattern routines and the same command output. The game's jump
// tables are switches here, their cases read once from the image; the
// pattern-routine and class-routine tables stay tables of function
// pointers, the places where the game's own code calls through a pointer.
// What the benchmark's battle never reaches (a boss script, a party unit's
// weapon list, three weapon conditions, indices past their tables) is not
// written: the pass sets `unsupported` and the benchmark stops.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/sento/ai/ai_records.h"
#include "game/sento/ai/charge_weapons.h"
#include "game/sento/ai/revise_records.h"
#include "game/sento/sento_records.h"

// A unit query tests the unit's side before it indexes the side's records;
// GCC does not carry that test into the branches it inlines for a constant
// unit number and warns of indices the test rules out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"

namespace host_ai {

#pragma pack(push, 1)

// ---- the game's records --------------------------------------------------------

struct Member {
    // Indexes two tables at once: pilot() and vrek() both look up this number, so a party unit's
    // pilot record and Vrek record sit at the same place in their arrays.
    u8 chara;
    s8 charge;
    s16 tp, hp;
    // One bit per ailment code: bit k set means the unit has pilot ailment k. pilot_listing()
    // reads bits 0-8 here, and vrek_listing() reads bits 0-18 of the next field the same way.
    u16 pilot_word;
    u32 vrek_word;
};
struct Equipped {
    // 0xFFFF marks emptiness in two ways. In `pos` it ends an enemy's equipment for weapons(),
    // which stops at the first one; in `item` it makes equipped_class() pass over just that entry,
    // so the walks that use it go through all six places.
    u16 pos, item;
};
struct Pilot {
    u8 name[14], level, anim;
    u32 exp;
    s16 max_tp, melee, shooting, reaction, intelligence, spirit;
    // Ids with 0xFFFF for an empty place. Gaps between ids are allowed: learned_techs() and
    // learned_charges() skip the empty places and pack what is left.
    u16 techs[28], charges[14];
    u8 growth, learn;
    u16 flags;
};
struct Vrek {
    u8 name[18], levels[3], charge;
    s16 max_hp, melee, shooting, armour, speed;
    u8 grid_w, grid_h;
    Equipped equip[6];
    u16 grid[12];
    u16 parts[10];
    u8 colours[11], spare[3];
    // Bits 0-7 of `abilities` become standing state bits in ability_bits(); bits 10-13 raise
    // spirit and reaction in pilot_value().
    u32 abilities, unit_word;
};
struct Item {
    u8 name[30], icon, item_class;
    // The place of the item's record in Data::equips, so an item id has to go through equipment()
    // before its power or charge need can be read. Bit 0 of `item_class` above decides whether
    // equipped_class() takes the item for a weapon at all.
    u16 index;
    u8 spare[2];
    s32 price;
};
struct Equipment {
    // `need` is the charge a unit must hold to use the weapon. It is compared with the present
    // charge when the lists are built and with the usable charge when a command is chosen.
    u8 need, spare0;
    s16 power;
    u8 hit_chance, crit, ailment, ailment_chance;
    s16 params[3];
    u8 mount, category;
    u32 piece_word;
    u8 display, spare1;
    u16 values[2];
    u8 hits, hits_per_group, shape, spare2[3];
};
struct Tech {
    u8 name[24], tp_cost, kind, group_code, area;
    // Up to three effect codes, 0xFF for an empty place. effect_kind() goes by the first code that
    // is not 0xFF, so the order of the three matters.
    u8 effects[3], status, param, amount;
};
struct Charge {
    u8 name[24], cost, condition, group_code, area;
    u8 effects[3], apply, evade, param, power;
};
struct EnemySlot {
    // Indexes Data::kinds; 0xFFFF means the slot is empty, and side() then reports no unit. The
    // kind in turn names the Vrek and pilot records, so an enemy's values are two lookups away
    // from its slot.
    u16 enemy_no;
    s16 tp;
    s32 hp;
    s8 charge;
    u8 spare;
    u16 pilot_word;
    u32 vrek_word;
};
struct EnemyKind {
    u16 kind, vrek_no, pilot_no, drop_a, drop_b;
    u8 rate_a, rate_b;
    u16 exp, money;
    // These four steer the whole decision: `logic_kind` picks the rule list, `charge_mode` the row
    // that settles how much charge may be spent, `target_rule` the preferred victim and
    // `behaviour` the weights. Behaviour 6 skips the charge classes of the random deciders, and
    // behaviour 7 keeps weapon_charge() to charge attacks.
    u8 logic_kind, charge_mode, target_rule, behaviour;
};
struct EnemyPilot {
    u8 name[14], anim, spare;
    // Unsigned here but signed in the party's Pilot record; max_tp() casts it to s16 so that both
    // sides give the same kind of number.
    u16 max_tp;
    s16 melee, shooting, reaction, intelligence, spirit;
    u16 techs[28], charges[14];
};
struct EnemyVrek {
    u8 name[18], motion;
    s8 start_charge;
    u32 max_hp;
    s16 melee, shooting, armour, speed;
    u16 size;
    Equipped equip[6];
    u16 parts[10];
    u8 colours[11], spare[3];
    u32 abilities, unit_word;
};

// ---- the pass's work area, memory and output -----------------------------------

struct MikataRec {
    // `index` is the place in Work::mikata and `unit` the battle's unit number. They part when a
    // party member is left out: with units 0 and 2 standing, the second record has index 1 and
    // unit 2. Target codes 0-2 carry the index, and put_targets() turns it into the unit.
    u8 index, unit;
    u16 chara;
    u8 spare0;
    s8 heal_cost;
    s16 tp;
    u16 max_tp, pilot_bits, chara2;
    u8 spare1, hp_percent;
    s32 hp, max_hp;
    s8 charge;
    u8 max_charge, spare2[2];
    // `aimed` gathers the state bits that commands decided earlier in this pass already bring to
    // the unit. mark() sets them and the target tests read them, so that two enemies do not spend
    // their turns on the same heal or ailment. It starts at zero with the cleared work area.
    u32 vrek_bits, aimed;
    s32 melee, shooting, armour, intelligence, spirit, speed;
};
struct WeaponItem {
    u16 id;
    // Must stay at byte offset 2. order() reads its sort key from that byte for all three item
    // types: the charge need here and in ChargeItem, the TP cost in TechItem.
    s8 need;
    // 1 when the weapon sits at equipment position 4. flagged() moves it into bit 15 of the id
    // that goes out with the command.
    u8 flag;
};
struct WeaponList {
    s32 count;
    WeaponItem item[6];
};
struct TechItem {
    u16 id;
    u8 tp_cost, mode, effect, spare[3];
};
struct TechList {
    s32 count;
    TechItem item[8];
};
struct ChargeItem {
    u16 id;
    s8 need;
    u8 mode, effect, spare;
    // `weapon_class` is 0 for melee, 1 for shooting and -1 for an attack without a weapon. `sub`
    // names the item's weapon list in ChargeList::sub. Sorting moves the items but leaves those
    // lists in place, so the link has to be this stored number and not the item's position.
    s8 weapon_class, sub;
};
struct ChargeList {
    s32 count;
    ChargeItem item[14];
    WeaponList sub[14];
};
struct Entry {
    // `index` counts the standing enemies and `slot` is the battle slot. With slot 0 down, the
    // enemy in slot 1 has index 0. Commands and target codes 6-10 go by index, while the memory,
    // the output records and the bit masks go by slot.
    u8 index, slot;
    u16 pilot_no;
    u8 spare0, heal_cost;
    s16 tp_budget;
    u16 max_tp, weapon_group, pilot_bits, vrek_no;
    u8 spare1, hp_percent, spare2[2];
    s32 hp, max_hp;
    s8 charge, max_charge;
    u8 spare3[2];
    u32 vrek_bits, aimed;
    // What usable_charge() allows for this turn. A negative value means that the enemy gathers
    // charge and no rule is run.
    s16 usable_charge;
    u16 charge_mode_now;
    s32 melee, shooting, armour, intelligence, spirit, speed;
    u8 charge_mode, logic_kind, target_rule, behaviour;
    // List 0 holds melee weapons and list 1 shooting weapons. The technique and charge lists after
    // it are indexed by the group that tech_group() and charge_group() return.
    WeaponList weapons[2];
    TechList techs[16];
    ChargeList charges[11];
    // The first three name the list whose first item has the greatest key, -1 when all lists are
    // empty. `highest_need` is the greatest charge need among the weapons and the charge attacks
    // not held back by the history, counted even when the enemy cannot pay it yet.
    s8 preferred_weapon, preferred_tech, preferred_charge, highest_need;
};
struct Command {
    // Kinds: 0 none, 1 weapon, 2 technique, 3 charge attack, 5 defend, 6 charge up. Target codes:
    // 0-2 a player record, 6-10 an enemy record plus 6, 11 all players, 12 all enemies, 13 both
    // sides, 14 nobody.
    u8 kind, target;
    u16 id, id2;
    // `cls` 5 is the value of a command that was reset and not decided; set_commands() then leaves
    // the slot's output class at 0xFF.
    u8 cls, decision;
};
struct Work {
    s16 turn;
    u8 mikata_count, entry_count;
    u8 lowest_hp, spare0, lowest_melee, spare1, lowest_armour, lowest_intelligence, lowest_spirit, spare2;
    s8 best_healer;
    u8 spare3[125];
    // `downed` has one bit per battle slot, not per entry, since a downed enemy gets no entry. The
    // revival check of tech_target() and put_targets() read it.
    u8 downed, revival;
    s8 variant;
    u8 summary[21], spare4[2];
    MikataRec mikata[3];
    Entry entries[5];
    Command commands[5];
};
struct Memory {
    u32 script_pos[5], script_start[5];
    // Each word is a charge attack id shifted left by one, with bit 0 telling that the attack was
    // used. Id 44 is stored as 88 and becomes 89 once marked; an empty place is 0xFFFE, so shifted
    // back it reads 0x7FFF.
    u16 history[5][14];
    // Masks with one bit per battle slot, kept from one pass to the next. `held` remembers which
    // enemies were under a holding ailment when they last decided, so that logic_main() can notice
    // its end.
    u8 resume, interrupt, held, spare0;
    s8 charge_up_chance[5];
    u8 spare1[3];
};
struct Rule {
    // `routine` indexes Data::routines, and -1 ends the list. `threshold` is an HP percentage for
    // the routines that call hp_low(), and `chance` is out of 100.
    s16 routine, spare, threshold, chance;
};
struct ReviseFlag {
    s16 flag;
    // The flag is refused while one of the `conflicts` is taken. The list ends at 0xFFFF or after
    // four ids.
    u16 id, conflicts[4];
};
struct ChargeWeaponRow {
    s16 group;
    struct {
        s16 charge, weapon;
    } pair[5];
};
struct EffectRow {
    s32 kind;
    u32 mask;
};
struct CommandRec {
    // Unit numbers closed by 0xFF. Both sides together are at most three players and five enemies,
    // so with the end mark nine of the twelve places can be in use.
    u8 unit, targets[12], kind;
    u16 id, id2;
};

#pragma pack(pop)

// The layouts are the game's: each record's size, and the place of its
// last field and of the fields whose place the passes depend on (the
// benchmark's check compares the work area byte for byte besides).
#define HOST_AI_AT(H, f, G, g) (offsetof(H, f) == G::g.off)
static_assert(sizeof(Member) == GlbPartyMemberRec::SIZE && sizeof(Pilot) == GlbPilotRec::SIZE &&
              sizeof(Vrek) == GlbVrekRec::SIZE && sizeof(Item) == GlbItemRec::SIZE &&
              sizeof(Equipment) == GlbEquipRec::SIZE && sizeof(Tech) == GlbTechRec::SIZE &&
              sizeof(Charge) == GlbChargeRec::SIZE && sizeof(EnemySlot) == GlbEnemySlotRec::SIZE &&
              sizeof(EnemyKind) == GlbEnemyKindRec::SIZE && sizeof(EnemyPilot) == GlbEnemyPilotRec::SIZE &&
              sizeof(EnemyVrek) == GlbEnemyVrekRec::SIZE);
static_assert(HOST_AI_AT(Member, vrek_word, GlbPartyMemberRec, vrekJyotai) && HOST_AI_AT(Pilot, flags, GlbPilotRec, flags) &&
              HOST_AI_AT(Pilot, techs, GlbPilotRec, techs) && offsetof(Vrek, equip) == GlbVrekRec::equip &&
              HOST_AI_AT(Vrek, unit_word, GlbVrekRec, unitWord) && HOST_AI_AT(Item, price, GlbItemRec, price) &&
              HOST_AI_AT(Equipment, shape, GlbEquipRec, shape) && HOST_AI_AT(Tech, amount, GlbTechRec, amountKind) &&
              HOST_AI_AT(Charge, power, GlbChargeRec, power));
static_assert(HOST_AI_AT(EnemySlot, vrek_word, GlbEnemySlotRec, vrekJyotai) &&
              HOST_AI_AT(EnemyKind, behaviour, GlbEnemyKindRec, behaviour) &&
              HOST_AI_AT(EnemyPilot, charges, GlbEnemyPilotRec, charges) && offsetof(EnemyVrek, equip) == GlbEnemyVrekRec::equip &&
              HOST_AI_AT(EnemyVrek, unit_word, GlbEnemyVrekRec, unitWord));
static_assert(sizeof(MikataRec) == BlgfMikataRec::SIZE && sizeof(WeaponList) == BlgfWeaponList::SIZE &&
              sizeof(TechList) == BlgfTechList::SIZE && sizeof(ChargeList) == BlgfChargeList::SIZE &&
              sizeof(Entry) == BlgfLogicData::SIZE && sizeof(Command) == BlgfLogicCommand::SIZE &&
              sizeof(Work) == BlgfWork::SIZE && sizeof(Memory) == BlgfLogicMemory::SIZE &&
              sizeof(Rule) == BlgfPatternRule::SIZE && sizeof(ReviseFlag) == BlgfReviseFlagRec::SIZE &&
              sizeof(ChargeWeaponRow) == BlgfChargeWeaponRec::SIZE && sizeof(CommandRec) == SentoCommandRec::SIZE);
static_assert(HOST_AI_AT(MikataRec, speed, BlgfMikataRec, speed) && HOST_AI_AT(ChargeItem, sub, BlgfChargeItem, sublist) &&
              offsetof(ChargeList, sub) == BlgfChargeList::SUBLISTS && HOST_AI_AT(Entry, behaviour, BlgfLogicData, behaviour) &&
              offsetof(Entry, charges) == BlgfLogicData::CHARGES && HOST_AI_AT(Entry, highest_need, BlgfLogicData, highestNeed) &&
              offsetof(Work, entries) == BlgfWork::ENTRIES && offsetof(Work, commands) == BlgfWork::COMMANDS &&
              HOST_AI_AT(Memory, charge_up_chance, BlgfLogicMemory, chargeUpChance) &&
              HOST_AI_AT(CommandRec, id2, SentoCommandRec, id2));
#undef HOST_AI_AT

// ---- the cases of the game's jump tables, as switches see them -----------------

// The technique target rules (the order of the units' rule labels).
enum TechRule : u8 { OWN_SIDE, PARTY_AGAINST_ENEMY, WHILE_ESCAPE_ALLOWED, OPPONENT, PARTY_ALLY, OPPONENT_ONLY, OPPONENT_2,
                     ANYONE_STANDING, NOBODY };
// A grouping outcome: the group and whether the effect kind is reported;
// `by_id` sends the id through the by-id table.
struct Outcome {
    // `group` is the candidate list the id belongs to, -1 for none. `cls` is the weapon class a
    // charge attack needs, or CLASS_BY_ID when only the id can tell.
    s8 group, cls;
    bool kind, by_id;
};
constexpr s8 CLASS_BY_ID = 2;
// Data::target_rule holds these enumerators as plain numbers, as the other rule tables do with
// theirs. Their order is thus part of the data, and a new one in the middle would change the
// meaning of the entries after it.
enum TargetRule : u8 { LOWEST_HP, LOWEST_ARMOUR, LOWEST_INTELLIGENCE, LOWEST_SPIRIT, LOWEST_MELEE, HEALER_OR_RANDOM,
                       RANDOM_PLAYER, COMMON_TARGET, ITSELF };
enum TargetCheck : u8 { HP_CHECK, PILOT_CURE, VREK_CURE, CHARGE_UP, VREK_GRANT, PILOT_INFLICT, VREK_INFLICT, REVIVAL,
                        NO_CHECK };
enum ReviseTarget : u8 { AT_USER, AT_SIDE, REFUSED };
enum Fallback : u8 { CHARGE1_THEN_0, CHARGE0, CHARGE1, RANDOM3 };

struct Pass;
using PatternRoutine = s32 (*)(Pass& p, Entry& e, const Rule& r, Command& cmd);
using ClassRoutine = s32 (*)(Pass& p, Entry& e, Command& cmd);

// ---- what the pass reads -------------------------------------------------------

struct Data {
    // The global game data.
    u8 battle_slot[6];
    // Reached through battle_slot: unit n of the party is members[battle_slot[n]], and 0xFF there
    // means that the place is empty.
    Member members[6];
    Pilot pilots[11];
    Vrek vreks[11];
    Item items[983];
    Equipment equips[440];
    Tech techs[70];
    Charge charges[111];
    u8 escape_lock;
    EnemySlot slots[5];
    EnemyKind kinds[270];
    EnemyPilot enemy_pilots[270];
    EnemyVrek enemy_vreks[270];
    // The battle work's maximum charges of the enemies, the turn the battle
    // counts and the cancelled and charging enemies of the calculation.
    u8 enemy_max_charge[5];
    s16 turn;
    // One bit per enemy slot; logic_main() turns a set bit into the resume bit of the memory.
    u8 cancel_enemies, charge_enemies;

    // The battle module's data: the cases of its jump tables and its lists.
    s8 weapon_class[37];
    u8 tech_rule[70];
    u8 charge_weapon_rule[90];  // 1..7 by charge attack - 21
    Outcome tech_group[18], tech_by_id[52], charge_group[16], charge_by_id[56];
    s32 effect_kind[61];
    u8 target_rule[9];
    u8 target_check[12];  // technique group - 2
    // Each table gives the state mask that belongs to an effect kind. They are searched from the
    // front and a row of kind -1 ends the search, so a row after it is not found.
    std::vector<EffectRow> pilot_cure, vrek_cure, vrek_grant, pilot_inflict, vrek_inflict, charge_grant;
    std::array<std::vector<Rule>, 5> patterns;
    std::vector<PatternRoutine> routines;
    // Takes the class numbers 0-3, which are also the columns of `weights`: weighted_select()
    // sorts the weights together with these numbers and calls through the sorted result.
    ClassRoutine class_routines[4];
    u8 fallback[8];
    // A row per charge mode. Column 0 is the base chance to charge up, column 1 what each held
    // point of charge takes off it, and columns 2 and 3 bound the charge that may be spent.
    s8 charge_mode[256][4];
    // Read at twice the logic kind, so kind 3 uses entry 6.
    s8 defend_chance[512];
    s8 weights[256][4];
    std::vector<s16> boss_table;
    s32 select4_classes[4], select4_support[2], select3_classes[3], select3_top[2], select3_search[3];
    // In the step lists 0 means a weapon and 1 the charge attacks. The charge lists name groups of
    // Entry::charges; the `more` lists are tried just for behaviour 7.
    s32 charge0_steps[2], charge0_charges[2], charge0_more[2], charge1_steps[2], charge1_charges[2], charge1_more[2];
    ChargeWeaponRow charge_weapons[41];
    u8 revise_target[77];  // by charge attack - 15
};

// What the pass changes besides its work area: the battle-long memory, the
// revise flags, the output and the generator.
struct State {
    Memory memory;
    ReviseFlag flags[7];
    // Indexed by battle slot like `classes`, so a slot whose enemy made no entry keeps the 0xFF
    // fill of set_commands().
    CommandRec records[5];
    u8 classes[5];
    u32 seed;
};

// ---- the pass ---------------------------------------------------------------------

constexpr u16 NONE = 0xFFFF;

// A unit's side and records, as one query finds them.
struct Unit {
    s32 side = -1;
    const Member* member = nullptr;
    const EnemySlot* slot = nullptr;
    bool party() const { return side == 1; }
    bool valid() const { return side == 1 || side == 2; }
    // The getters follow `member` or `slot`, one of which is null, so valid() has to hold before
    // they are called. tech_usable() and tech_target_ok() test it first in the same condition or
    // just above.
    s16 tp() const { return party() ? member->tp : slot->tp; }
    s8 charge() const { return party() ? member->charge : slot->charge; }
    u16 pilot_word() const { return party() ? member->pilot_word : slot->pilot_word; }
    u32 vrek_word() const { return party() ? member->vrek_word : slot->vrek_word; }
};

// A unit's listed ailment codes, as a caller reads them back.
struct Listing {
    // -1 stands for no unit. The loops that count up to n then do nothing, so such a listing
    // simply holds no code.
    s32 n = -1;
    u8 code[16];
    bool has(u8 k) const {
        for (s32 i = 0; i < n && i < 8; i++)
            if (code[i] == k) return true;
        return false;
    }
};

// A unit's weapons as its weapon list gives them.
struct Weapons {
    s32 n = 0;
    u16 w[8], pos[8];
};

struct Pass {
    const Data& d;
    State& s;
    // Set during run() only. The evaluations, the target rules and the commands all work through
    // it, whereas the unit queries need nothing but `d`.
    Work* w = nullptr;
    const char* unsupported = nullptr;

    Pass(const Data& data, State& state) : d(data), s(state) {}

    // Records the first reason and lets the pass go on. The reason kept is thus the cause and not
    // a later consequence, and the result counts only if `unsupported` is still null at the end.
    void stop(const char* why) {
        if (!unsupported) unsupported = why;
    }

    // ---- the generator ----
    u32 draw() { return s.seed = s.seed * 69069u + 1; }
    // A range of one value or less returns `low` without a draw, which matters because each draw
    // shifts all later results. The low bit of the draw is dropped: if the rest is 10, rand(0, 2)
    // gives 10 % 3 = 1. The span is computed unsigned and is 0 for the full 32-bit range, where
    // the number is used as it is.
    s32 rand(s32 low, s32 high) {
        if (low >= high) return low;
        u32 u = draw() >> 1, span = (u32)high - (u32)low + 1;
        return (s32)((u32)low + (span ? u % span : u));
    }
    // Lays a window of `hits` values at a random start and asks whether a second draw falls into
    // it. It costs two draws, or none when `hits` is 0 or the range is below 2. With `hits` at or
    // above the range it comes out true; a negative `hits` gives an empty window and false, but
    // still takes both draws.
    bool percent(s32 range, s32 hits) {
        if (hits == 0) return false;
        if (range < 2) return true;
        s32 start = rand(0, range - 1), end = (s32)((u32)start + (u32)hits - 1), wrap = -1;
        // The window wraps round the end of the range. For range 100, hits 30 and start 80 the end
        // would be 109, so the hits are 80-99 and 0-9, again 30 values.
        if (end >= range) wrap = end - range, end = range - 1;
        s32 x = rand(0, range - 1);
        if (wrap >= 0) return x <= wrap || x >= start;
        return start <= x && x <= end;
    }
    template <class K, class V>
    static void sort(K* keys, V* values, s32 n, bool ascending) {
        // Insertion sort that also moves past equal keys, so items with the same key come out in
        // reverse of their input order: descending keys 2, 2, 3 with values a, b, c give c, b, a.
        // A stable sort would change who acts first and which item leads a list.
        for (s32 i = 1; i < n; i++) {
            K k = keys[i];
            V v = values[i];
            s32 j = i - 1;
            for (; j >= 0 && !(ascending ? keys[j] < k : keys[j] > k); j--) keys[j + 1] = keys[j], values[j + 1] = values[j];
            keys[j + 1] = k, values[j + 1] = v;
        }
    }

    // ---- the units ----
    s32 side(u8 n) const {
        // Units 0-5 are party places and 6-10 enemy slots; any other number has no side. An
        // occupied place counts even if the unit is down, so callers that care test ailment 6 as
        // well.
        if (n < 6) return d.battle_slot[n] == 0xFF ? -1 : 1;
        if ((u32)(n - 6) < 5) return d.slots[n - 6].enemy_no == NONE ? -1 : 2;
        return -1;
    }
    Unit unit(u8 n) const {
        Unit u;
        u.side = side(n);
        if (u.side == 1) u.member = &d.members[d.battle_slot[n]];
        else if (u.side == 2) u.slot = &d.slots[n - 6];
        else u.side = -1;
        return u;
    }
    // The accessors from here to enemy_vrek() do not look at the side. They may be called only
    // once side() has named the matching one, since an empty place would index with its 0xFF or
    // 0xFFFF mark.
    const Member& member(u8 n) const { return d.members[d.battle_slot[n]]; }
    const Pilot& pilot(u8 n) const { return d.pilots[member(n).chara]; }
    const Vrek& vrek(u8 n) const { return d.vreks[member(n).chara]; }
    const EnemyKind& kind(u8 n) const { return d.kinds[d.slots[n - 6].enemy_no]; }
    const EnemyPilot& enemy_pilot(u8 n) const { return d.enemy_pilots[kind(n).pilot_no]; }
    const EnemyVrek& enemy_vrek(u8 n) const { return d.enemy_vreks[kind(n).vrek_no]; }
    const Equipment& equipment(u16 item) const { return d.equips[d.items[item].index]; }

    // The codes 0..last set in a mask, at most max, closed by 0xFF when fewer.
    static s32 listing(u32 mask, u32 last, u32 max, u8* list) {
        // Codes come out in ascending order. Mask 0x45 with `last` 18 and `max` 6 gives 0, 2, 6,
        // then 0xFF, and returns 3. A full list gets no end mark, so `max` bytes of room are
        // enough and the returned count is what to trust.
        u32 n = 0;
        for (u32 code = 0; code <= last && n < max; code++)
            if (mask & (1u << code)) list[n++] = (u8)code;
        if (n < max) list[n] = 0xFF;
        return (s32)n;
    }
    // A unit's Vrek ailments (codes 0-18, at most 6) or pilot ailments
    // (0-8, at most 4) listed; -1 for no unit.
    s32 vrek_listing(u8 n, u8* list) const {
        return value(n, [&] { return listing(member(n).vrek_word, 18, 6, list); },
                     [&] { return listing(d.slots[n - 6].vrek_word, 18, 6, list); });
    }
    s32 pilot_listing(u8 n, u8* list) const {
        return value(n, [&] { return listing(member(n).pilot_word, 8, 4, list); },
                     [&] { return listing(d.slots[n - 6].pilot_word, 8, 4, list); });
    }
    static bool listed(const u8* list, s32 n, s8 code) {
        for (s32 i = 0; i < n; i++)
            if ((s8)list[i] == code) return true;
        return false;
    }
    bool vrek_has(u8 n, s8 code) const {
        u8 list[16];
        s32 k = vrek_listing(n, list);
        return k >= 0 && listed(list, k, code);
    }
    // A listing read back as the weapon and charge checks read it: a
    // buffer of end marks filled, at most `most` codes counted.
    template <class Lister>
    Listing listed_codes(Lister lister, u8 n, s32 most) const {
        // The buffer is filled with 0xFF before the listing writes to it, so the places past the
        // listed codes match no ailment.
        Listing l;
        std::memset(l.code, 0xFF, sizeof l.code);
        l.n = (this->*lister)(n, l.code);
        if (l.n > most) l.n = most;
        return l;
    }
    Listing vreks_listed(u8 n) const { return listed_codes(&Pass::vrek_listing, n, 6); }
    Listing pilots_listed(u8 n) const { return listed_codes(&Pass::pilot_listing, n, 4); }
    // The first listed code in lo..hi, 0xFF none; `max` codes looked at.
    template <class Lister>
    u8 first_listed(Lister lister, u8 n, s32 max, u8 lo, u8 hi) const {
        // Since the listing ascends, the lowest code in the range wins when a unit has several.
        // level() relies on this to apply one change and not a sum.
        u8 list[8];
        std::memset(list, 0xFF, sizeof list);
        s32 k = (this->*lister)(n, list);
        for (s32 i = 0; i < k && i < max; i++) {
            if (list[i] == 0xFF) break;
            if (list[i] >= lo && list[i] <= hi) return list[i];
        }
        return 0xFF;
    }

    // A unit's value from its party records or from its enemy records; -1
    // for no unit.
    template <class Party, class Foe>
    s32 value(u8 n, Party party, Foe foe) const {
        // Runs just the function of the side found, so the other side's records are not touched. A
        // genuine value of -1 looks the same as no unit to the caller.
        s32 sd = side(n);
        return sd == 1 ? (s32)party() : sd == 2 ? (s32)foe() : -1;
    }
    s32 now_hp(u8 n) const { return value(n, [&] { return member(n).hp; }, [&] { return d.slots[n - 6].hp; }); }
    s32 max_hp(u8 n) const { return value(n, [&] { return vrek(n).max_hp; }, [&] { return enemy_vrek(n).max_hp; }); }
    s32 now_tp(u8 n) const { return value(n, [&] { return member(n).tp; }, [&] { return d.slots[n - 6].tp; }); }
    s32 max_tp(u8 n) const {
        return value(n, [&] { return pilot(n).max_tp; }, [&] { return (s16)enemy_pilot(n).max_tp; });
    }
    s32 now_charge(u8 n) const {
        return value(n, [&] { return member(n).charge; }, [&] { return d.slots[n - 6].charge; });
    }
    s32 max_charge(u8 n) const { return value(n, [] { return 10; }, [&] { return d.enemy_max_charge[n - 6]; }); }
    // The Vrek's melee, shooting or speed value.
    s32 vrek_value(u8 n, s16 Vrek::*mine, s16 EnemyVrek::*foe) const {
        // Enemy values are widened as unsigned, party values as signed. The callers turn a
        // negative result, such as the -1 for no unit, into 0.
        return value(n, [&] { return vrek(n).*mine; }, [&] { return (u16)(enemy_vrek(n).*foe); });
    }
    static s32 share(s32 v, s32 num, s32 den) {
        // The share is taken from the magnitude of v and cut to a whole number. For v = -50, 40 of
        // 100 gives 20, so level() adds or subtracts the same amount whatever the sign.
        s32 mag = v < 0 ? -v : v;
        return (s32)((u32)mag * (u32)num) / den;
    }
    // v changed by the first listed of four Vrek level codes from `first`:
    // up by the large share, down by it, up by the small share, down by it.
    s32 level(u8 n, s32 v, u8 first, s32 large, s32 large_of, s32 small, s32 small_of) const {
        // Turns the code found into 0-3 relative to `first`; 0xFF falls to the default. An armour
        // of 100 becomes 140 with code 11, 60 with 12, 120 with 13 and 80 with 14. If 11 and 14
        // are both set, 11 alone counts.
        switch (first_listed(&Pass::vrek_listing, n, 6, first, (u8)(first + 3)) - first) {
        case 0: return v + share(v, large, large_of);
        case 1: return v - share(v, large, large_of);
        case 2: return v + share(v, small, small_of);
        case 3: return v - share(v, small, small_of);
        default: return v;
        }
    }
    s32 armour(u8 n) const {
        s32 sd = side(n);
        if (sd != 1 && sd != 2) return -1;
        return level(n, sd == 1 ? vrek(n).armour : (s32)(u16)enemy_vrek(n).armour, 11, 40, 100, 1, 5);
    }
    enum Bonus { NO_BONUS, REACTION, SPIRIT };
    // The ailment's cut and the ability's bonus are both taken from the plain value x, not from
    // each other's result. For x = 100 with code 4 and the one-fifth ability, 100 - 30 + 20 gives
    // 90. The bonus applies to reaction and spirit only, as `bonus` says.
    s32 pilot_value(u8 n, s16 Pilot::*mine, s16 EnemyPilot::*foe, Bonus bonus) const {
        s32 sd = side(n);
        if (sd != 1 && sd != 2) return -1;
        s32 x = sd == 1 ? pilot(n).*mine : enemy_pilot(n).*foe, r = x;
        switch (first_listed(&Pass::pilot_listing, n, 4, 4, 5)) {
        case 4: r = (s16)(x - x * 30 / 100); break;
        case 5: r = (s16)(x - x / 2); break;
        default: break;
        }
        if (bonus != NO_BONUS) {
            u32 a = sd == 1 ? vrek(n).abilities : enemy_vrek(n).abilities;
            u32 fifth = bonus == REACTION ? 0x2000 : 0x800, tenth = bonus == REACTION ? 0x1000 : 0x400;
            // The two abilities do not add up: the tenth is looked at only if the fifth is
            // missing.
            if (a & fifth) r = (s16)(r + x / 5);
            else if (a & tenth) r = (s16)(r + x / 10);
        }
        return r;
    }
    s32 attack(u8 n, u16 weapon, bool melee) {
        s32 v = melee ? vrek_value(n, &Vrek::melee, &EnemyVrek::melee) : vrek_value(n, &Vrek::shooting, &EnemyVrek::shooting);
        if (v < 0) v = 0;
        // 0x7FFF with `melee` set means a blow without a weapon: no item is looked up and only the
        // Vrek's and the pilot's values count.
        if (weapon != 0x7FFF || !melee) {
            if (weapon >= 983) stop("a weapon past the items");
            else v += equipment(weapon).power;
        }
        v += melee ? pilot_value(n, &Pilot::melee, &EnemyPilot::melee, NO_BONUS)
                   : pilot_value(n, &Pilot::shooting, &EnemyPilot::shooting, NO_BONUS);
        // Codes 7-10 change the finished sum, weapon and pilot included. A sum of 200 becomes 250,
        // 150, 230 or 170.
        return level(n, v, 7, 1, 4, 15, 100);
    }
    s32 speed(u8 n) const {
        s32 v = vrek_value(n, &Vrek::speed, &EnemyVrek::speed);
        if (v < 0) v = 0;
        v += pilot_value(n, &Pilot::reaction, &EnemyPilot::reaction, REACTION);
        return level(n, v, 15, 40, 100, 1, 5);
    }
    s32 weapon_class(u8 kind) const { return kind < 37 ? d.weapon_class[kind] : -1; }
    // An equipment entry's weapon class, -1 for no weapon; its equipment record.
    s32 equipped_class(u16 item, const Equipment*& q) const {
        // -1 covers an empty place, an item that is no weapon and a category past the table. `q`
        // may still be null then, so callers test the class before they read it.
        if (item == NONE || !(d.items[item].item_class & 1)) return -1;
        q = &equipment(item);
        return weapon_class(q->category);
    }
    void average_attacks(u8 n, const Equipped* equip, s32& melee, s32& shooting) {
        // Class 0 is averaged as melee and every class above it as shooting. The division cuts:
        // 120 and 101 give 110. A side without weapons yields 0 and not a division by zero.
        s32 sum[2] = {0, 0}, count[2] = {0, 0};
        for (u32 k = 0; k < 6; k++) {
            const Equipment* q = nullptr;
            s32 cls = equipped_class(equip[k].item, q);
            if (cls < 0) continue;
            u32 k2 = cls > 0 ? 1 : 0;
            sum[k2] += attack(n, equip[k].item, k2 == 0);
            count[k2]++;
        }
        melee = count[0] ? sum[0] / count[0] : 0;
        shooting = count[1] ? sum[1] / count[1] : 0;
    }
    void ailment_bits(u8 n, u16& pilot_bits, u32& vrek_bits) const {
        // Both tables are indexed by ailment code and fold related codes together: Vrek codes 7
        // and 9, the two raises that attack() applies, share one bit, as do the two cuts 8 and 10.
        // Code 6 yields no bit, because units with it are left out of the records.
        static constexpr u16 PILOT[] = {0x8000, 0x4000, 0x2000, 0x0080, 0x1000, 0x1000, 0x0040, 0x0020, 0x0010};
        static constexpr u32 VREK[] = {0x80000000, 0x40000000, 0x20000000, 0x10000000, 0x08000000, 0x04000000, 0,
                                       0x00800000, 0x00400000, 0x00800000, 0x00400000, 0x00200000, 0x00100000,
                                       0x00200000, 0x00100000, 0x00080000, 0x00040000, 0x00080000, 0x00040000};
        Listing p = pilots_listed(n);
        for (s32 j = 0; j < p.n; j++) pilot_bits |= p.code[j] < 9 ? PILOT[p.code[j]] : 0;
        Listing v = vreks_listed(n);
        for (s32 j = 0; j < v.n; j++) vrek_bits |= v.code[j] < 19 ? VREK[v.code[j]] : 0;
    }
    static void ability_bits(u32 a, u16& pilot_bits, u32& vrek_bits) {
        // Each pair of ability bits gives the same state bit as an ailment code: Vrek codes 1, 3
        // and 5 and pilot code 8. The target tests then treat a standing ability like a state
        // already in place.
        if (a & 0x03) vrek_bits |= 0x40000000;
        if (a & 0x0C) vrek_bits |= 0x10000000;
        if (a & 0x30) vrek_bits |= 0x04000000;
        if (a & 0xC0) pilot_bits |= 0x0010;
    }
    s8 dearest_heal(s16 tp, s8 cost, const u16* techs) const {
        // Considers technique ids 18-21 and 52 and keeps the greatest TP cost the unit can pay,
        // starting from `cost`. With 30 TP and costs of 8, 20 and 40 the result is 20. A result of
        // 0 means no healer to eval_senkyo().
        for (u32 k = 0; k < 28; k++) {
            u16 t = techs[k];
            if (t == NONE || t < 18 || !(t < 22 || t == 52)) continue;
            s32 need = d.techs[t].tp_cost;
            if (tp >= need && cost < need) cost = (s8)need;
        }
        return cost;
    }

    // ---- techniques ----
    static bool battle_tech(u16 t) { return !(t >= 59 && t <= 62); }
    s32 learned_techs(u8 n, u16* out) const {
        Unit u = unit(n);
        if (!u.valid()) return -1;
        const u16* src = u.party() ? pilot(n).techs : enemy_pilot(n).techs;
        s32 count = 0;
        // Ids 59-62 are left out along with the empty places. The returned count is the length to
        // use, as the end mark is written only when 13 or fewer ids were found.
        for (u32 i = 0; i < 28; i++) {
            if (src[i] == NONE || !battle_tech(src[i])) continue;
            out[count++] = src[i];
        }
        if (count <= 13) out[count] = NONE;
        return count;
    }
    bool tech_command(u8 n) const {
        u16 list[28];
        s32 count = learned_techs(n, list);
        for (s32 i = 0; i < count; i++)
            if (battle_tech(list[i])) return true;
        return false;
    }
    bool tech_target_ok(u8 un, u8 tn, u16 tech) const {
        Unit u = unit(un), t = unit(tn);
        if (!u.valid() || !t.valid()) return false;
        // Bit 6 of the Vrek word is the state that vrek_has(u, 6) asks for, and bit 1 of the pilot
        // word is pilot code 1. A confused user passes most rules whatever the sides are;
        // OPPONENT_ONLY still insists on the other side.
        bool down = t.vrek_word() & 0x40, confused = u.pilot_word() & 0x2;
        if (tech >= 70 || u.tp() < (s32)d.techs[tech].tp_cost) return false;
        bool same = u.side == t.side;
        switch (d.tech_rule[tech]) {
        case OWN_SIDE: return same || confused;
        case PARTY_AGAINST_ENEMY: return !down && ((u.party() && t.side == 2) || confused);
        case WHILE_ESCAPE_ALLOWED: return d.escape_lock == 0;
        case OPPONENT:
        case OPPONENT_2: return !down && (!same || confused);
        case PARTY_ALLY: return !down && ((u.party() && t.party()) || confused);
        case OPPONENT_ONLY: return !down && !same;
        case ANYONE_STANDING: return !down;
        default: return false;
        }
    }
    // 0 usable now, -2 TP but no charge, -1 refused.
    s32 tech_usable(u8 n, u16 tech) const {
        // Short TP is refused before the charge is looked at, so -2 comes only from a unit that
        // could pay the TP. tech_lists() drops both negative answers alike.
        Unit u = unit(n);
        if (!u.valid() || u.tp() < (s32)d.techs[tech].tp_cost) return -1;
        if (u.charge() <= 0) return -2;
        u8 list[8];
        s32 k = vrek_listing(n, list);
        if (listed(list, k, 4)) return -1;
        k = pilot_listing(n, list);
        // Pilot code 2 stops either side, while code 0 stops only a party unit.
        if (listed(list, k, 2) || (u.party() && listed(list, k, 0))) return -1;
        // One permitted target among the eleven units is enough. The target itself is chosen
        // later, by the deciders.
        for (u8 t = 0; t < 11; t++)
            if (tech_target_ok(n, t, tech)) return 0;
        return -1;
    }
    s32 effect_kind(const u8* codes) const {
        // The first code that is set decides. A code past 60 gives 255, and three empty codes give
        // -1, which also becomes 255 once it is stored in an item's effect byte.
        for (u32 i = 0; i < 3; i++) {
            if (codes[i] == 0xFF) continue;
            return codes[i] > 60 ? 255 : d.effect_kind[codes[i]];
        }
        return -1;
    }
    s32 tech_group(u16 t, s32* kind) const {
        const Tech& r = d.techs[t];
        if (r.group_code >= 18) return -1;
        Outcome o = d.tech_group[r.group_code];
        // A group code can leave the choice to the technique's own id. The table starts at id 18,
        // so id 20 reads entry 2; ids outside 18-69 go to group 10 with their effect kind
        // reported.
        if (o.by_id) {
            if (t < 18 || t > 69) o = {10, -1, true, false};
            else o = d.tech_by_id[t - 18];
        }
        // `kind` is written only when the outcome says so. Callers set it to 255 beforehand, and
        // that value then stands for no reported kind.
        if (o.kind && kind) *kind = effect_kind(r.effects);
        return o.group;
    }
    // 2 means a whole side and 1 a single unit. target_area() and the searches' order of trial
    // depend on these two values.
    static s32 area_mode(u8 area) { return area == 1 || area == 4 || area == 5 || area == 6 || area == 10 ? 2 : 1; }

    // ---- charge attacks ----
    s32 charge_group(u16 a, s32* kind, s32* cls) const {
        *cls = -1;
        const Charge& r = d.charges[a];
        if (r.group_code >= 16) return -1;
        Outcome o = d.charge_group[r.group_code];
        if (o.by_id) {
            // Ids outside the by-id table's 44-99 return melee class and group 2 at once, and
            // `kind` stays as the caller set it.
            if (a < 44 || a > 99) return *cls = 0, 2;
            o = d.charge_by_id[a - 44];
        }
        // With CLASS_BY_ID the ids 28-34 become shooting and 15 and 91 melee. Other ids keep the
        // -1 from the top and need no weapon.
        if (o.cls != CLASS_BY_ID) *cls = o.cls;
        else if (a >= 28 && a <= 34) *cls = 1;
        else if (a == 15 || a == 91) *cls = 0;
        if (o.kind && kind) *kind = effect_kind(r.effects);
        return o.group;
    }
    s32 learned_charges(u8 n, u16* list) const {
        s32 sd = side(n);
        if (sd == -1) return -1;
        const u16* src = sd == 1 ? pilot(n).charges : enemy_pilot(n).charges;
        s32 count = 0;
        for (u32 i = 0; i < 14; i++)
            if (src[i] != NONE) list[count++] = src[i];
        if (count < 14) list[count] = NONE;
        return count;
    }
    bool charge_command(u8 n) const {
        u16 list[14];
        return learned_charges(n, list) > 0;
    }
    Weapons weapons(u8 n) {
        Weapons l;
        // The 0xFF fill makes the unused places read as 0xFFFF, the mark for no item. `n` is -1
        // for no unit, and the loops over the list then do nothing.
        std::memset(l.w, 0xFF, sizeof l.w);
        std::memset(l.pos, 0xFF, sizeof l.pos);
        s32 sd = side(n);
        if (sd == -1) return l.n = -1, l;
        if (sd == 1) {
            stop("a party unit's weapon list");
            return l;
        }
        const EnemyVrek& v = enemy_vrek(n);
        // Stops at the first entry without a position, so equipment behind a gap is not seen here,
        // although weapon_lists() would take it.
        for (u32 e = 0; e < 6 && v.equip[e].pos != NONE; e++) l.w[l.n] = v.equip[e].item, l.pos[l.n] = v.equip[e].pos, l.n++;
        if (l.n > 7) l.n = 7;
        return l;
    }
    static bool ranged(u32 k) { return (k >= 5 && k <= 26) || (k >= 31 && k <= 34) || k == 36; }
    // The light and the heavy categories are both parts of the ranged ones and do not overlap.
    static bool light(u32 k) { return k >= 5 && k <= 16; }
    static bool heavy(u32 k) { return (k >= 17 && k <= 24) || (k >= 31 && k <= 34); }
    // Tells whether the unit carries the weapons an attack asks for, independent of whether it can
    // pay the charge. Condition 255 asks for nothing, and a condition not named in the switch is
    // refused.
    bool charge_condition(u8 n, u16 a) {
        if (side(n) == -1 || a > 110) return false;
        Weapons wl = weapons(n);
        u8 cond = d.charges[a].condition;
        // `need` weapons of the list that pass.
        auto count = [&](s32 need, auto pass) {
            s32 seen = 0;
            for (s32 i = 0; i < wl.n; i++) {
                const Equipment& q = equipment(wl.w[i]);
                if (pass(i, wl.w[i], q) && ++seen == need) return true;
            }
            return false;
        };
        switch (cond) {
        case 0:
        case 1: {
            // Both conditions accept category 1; the second category is 2 for condition 0 and 3
            // for condition 1.
            u8 second = cond == 0 ? 2 : 3;
            return count(1, [&](s32, u16, const Equipment& q) {
                return q.mount == 0 && (q.category == 1 || q.category == second);
            });
        }
        case 2:
        case 3:
        case 4:
            // The condition number sets the limit on the weapon's need: 3, 4 and 5 for conditions
            // 2, 3 and 4.
            return count(1, [&](s32, u16, const Equipment& q) { return ranged(q.category) && q.need <= cond + 1; });
        case 5: return count(1, [](s32, u16, const Equipment& q) { return ranged(q.category); });
        case 6: return count(1, [](s32, u16, const Equipment& q) { return light(q.category) && q.need <= 3; });
        case 9:
            return count(2, [&](s32 i, u16, const Equipment& q) {
                // Two heavy weapons are needed and both must sit at position 3 or 4; one elsewhere
                // does not count.
                return (wl.pos[i] == 3 || wl.pos[i] == 4) && heavy(q.category);
            });
        case 10: return count(2, [](s32, u16, const Equipment& q) { return light(q.category); });
        case 11: return count(3, [](s32, u16, const Equipment& q) { return heavy(q.category); });
        case 12: return count(4, [](s32, u16, const Equipment& q) { return ranged(q.category); });
        case 13: return count(4, [](s32, u16, const Equipment& q) { return q.hit_chance != 0; });
        case 18: return count(1, [](s32, u16 w, const Equipment&) { return w == 0; });
        case 7:
        case 8:
        case 19: stop("a weapon condition of mounts and parts"); return false;
        case 255: return true;
        default: return false;
        }
    }
    bool charge_usable(u8 n, u16 a) {
        s32 sd = side(n);
        if (sd == -1 || a > 110 || !charge_command(n)) return false;
        // The charge check stands before the ailments and the weapon condition. charge_lists() has
        // already raised highest_need at this point, so an attack that is too dear still shows
        // what the enemy would gain by charging.
        if ((u8)now_charge(n) < d.charges[a].cost) return false;
        Listing v = vreks_listed(n);
        if (v.has(4) || (sd == 1 && v.has(2)) || pilots_listed(n).has(2)) return false;
        return charge_condition(n, a);
    }
    static bool is_piece(u32 item) { return item >= 412 && item <= 445; }
    // Items 412-445 can attack by themselves only if they have a hit chance. Without this test
    // attack_command() would count a mere piece as a usable weapon.
    bool attacks_alone(u16 item) const { return !is_piece(item) || equipment(item).hit_chance != 0; }
    bool attack_command(u8 n) {
        s32 sd = side(n);
        if (sd == -1) return false;
        s32 gauge = sd == 1 ? member(n).charge : d.slots[n - 6].charge;
        Weapons wl = weapons(n);
        bool any = false;
        // One weapon that the present charge covers is enough. The ailments are asked for
        // afterwards and are the same as in charge_usable().
        for (s32 k = 0; k < wl.n && !any; k++) any = (s32)equipment(wl.w[k]).need <= gauge && attacks_alone(wl.w[k]);
        if (!any) return false;
        Listing v = vreks_listed(n);
        return !(v.has(4) || (sd == 1 && v.has(2)) || pilots_listed(n).has(2));
    }
    bool charge_weapon_ok(u8 n, u16 w, u16 a) {
        if (!attack_command(n) || a < 21 || a > 110) return false;
        const Equipment& q = equipment(w);
        switch (u8 rule = d.charge_weapon_rule[a - 21]) {
        case 1:
        case 2:
        // Rules 1, 2 and 3 allow needs up to 3, 4 and 5, the same limits that conditions 2-4 of
        // charge_condition() set.
        case 3: return ranged(q.category) && q.need <= rule + 2;
        case 4: return ranged(q.category);
        case 5: return light(q.category) && q.need <= 3;
        case 6: return true;
        default: return false;
        }
    }

    // ---- the candidate lists ----
    enum Shuffle { NO_SHUFFLE, LEADING_RUN, WHOLE };
    // Orders n items of 8 or 4 bytes by their byte +2, highest first, and
    // shuffles the leading run or the whole list; the new first key.
    template <class It>
    s8 order(It* items, s32 n, Shuffle how) {
        // Sorts keys and positions instead of the items, shuffles the positions and then copies
        // the items into place, which works alike for all item types. The lists passed in must not
        // be empty, since the key of the first item is returned.
        if (n > 14) n = 14;
        It copy[14];
        s8 keys[14];
        u8 idx[14];
        for (s32 i = 0; i < n; i++) copy[i] = items[i], keys[i] = ((const s8*)&items[i])[2], idx[i] = (u8)i;
        sort(keys, idx, (s8)n, false);
        u8 ord[14] = {};
        for (s32 i = 0; i < n; i++) ord[i] = idx[i] < n ? idx[i] : (u8)i;
        s32 count = how == WHOLE ? n : 0;
        // Finds how many items share the top key. With keys 5, 5, 5, 3 the run is three long, and
        // the item with key 3 keeps its place behind them.
        if (how == LEADING_RUN)
            for (count = 1; count < n && keys[count] == keys[0]; count++) {}
        for (s32 pos = 0; pos < count; pos++) {
            // Each position is swapped with any place of the run, not just a later one, at one
            // draw per position. A textbook shuffle would draw from other ranges and put the rest
            // of the pass on different random numbers. A run of one takes no draw.
            s32 r = rand(0, count - 1);
            if (r < 0 || r >= count) r = pos;
            std::swap(ord[pos], ord[r]);
        }
        for (s32 i = 0; i < n; i++) items[i] = copy[ord[i]];
        // After a whole-list shuffle this is the key of whichever item came first, not necessarily
        // the greatest.
        return ((const s8*)&copy[ord[0]])[2];
    }
    template <class List, class How>
    s8 order_lists(List* lists, u32 count, How how) {
        // The comparison is strict, so the earliest list wins a tie. Empty lists are passed over,
        // and -1 remains when there is nothing at all.
        s32 best = -1, choice = -1;
        for (u32 g = 0; g < count; g++) {
            if (lists[g].count <= 0) continue;
            s8 key = order(lists[g].item, lists[g].count, how(g));
            if (best < key) best = key, choice = (s32)g;
        }
        return (s8)choice;
    }
    // Fills the two weapon lists with what the present charge can pay, then puts the weapons with
    // the greatest need first. weapon_class may go above 1, but all such weapons share the
    // shooting list.
    void weapon_lists(Entry& e, const EnemyVrek& v) {
        for (u32 k = 0; k < 6; k++) {
            const Equipped& slot = v.equip[k];
            const Equipment* q = nullptr;
            s32 cls = equipped_class(slot.item, q);
            if (cls < 0) continue;
            WeaponList& l = e.weapons[cls > 0 ? 1 : 0];
            // Raised before the test of the present charge: charge_logic() needs to know of a
            // weapon that is still out of reach.
            if (e.highest_need < (s32)q->need) e.highest_need = (s8)q->need;
            if (e.charge < (s32)q->need || l.count < 0 || l.count >= 6) continue;
            l.item[l.count++] = {slot.item, (s8)q->need, (u8)(slot.pos == 4 ? 1 : 0)};
        }
        e.preferred_weapon = order_lists(e.weapons, 2, [](u32) { return LEADING_RUN; });
    }
    void tech_lists(Entry& e, const EnemyPilot& p) {
        u8 n = (u8)(e.slot + 6);
        if (!tech_command(n)) return;
        for (u32 k = 0; k < 28; k++) {
            u16 t = p.techs[k];
            if (t == NONE) continue;
            if (t >= 70) return stop("a technique past the records");
            // Leaves out techniques that lack TP, charge or a target, or that an ailment forbids,
            // so the choosers need not ask again.
            if (tech_usable(n, t) < 0) continue;
            s32 kind = 255, g = tech_group(t, &kind);
            if (g < 0 || g >= 16) continue;
            TechList& l = e.techs[g];
            if (l.count < 0 || l.count >= 8) continue;
            l.item[l.count++] = {t, d.techs[t].tp_cost, (u8)area_mode(d.techs[t].area), (u8)kind, {0, 0, 0}};
        }
        // Groups 9-13 stay in order of TP cost, dearest first, while the other groups are shuffled
        // as a whole. The first item of group 2 is thus a random pick and the first of group 11
        // the dearest one.
        e.preferred_tech = order_lists(e.techs, 16, [](u32 g) { return g >= 9 && g <= 13 ? NO_SHUFFLE : WHOLE; });
    }
    // The history: ask (0), mark (1) or unmark (-1) a charge attack.
    s32 history(const Entry& e, u16 a, s32 mode) {
        // Outside the first pass nothing counts as used and nothing is marked; only unmarking
        // still works.
        if (w->variant != 0 && mode != -1) return 0;
        u16* row = s.memory.history[e.slot];
        u32 k = 0;
        while (k < 14 && row[k] >> 1 != a) k++;
        if (k == 14) return 0;
        if (mode == 1) {
            row[k] |= 1;
            // Clears all marks once the used attacks reach five or the number of held attacks
            // outside category 2. With four attacks held, one of them of category 2, the third
            // mark frees them all again, including the one just made. Without this an enemy would
            // run out of attacks.
            u32 used = 0, held = 0;
            for (u32 i = 0; i < 14; i++) {
                used += row[i] & 1;
                if (row[i] >> 1 != 0x7FFF && charge_category(row[i] >> 1) != 2) held++;
            }
            if (used >= held || used >= 5)
                for (u32 i = 0; i < 14; i++) row[i] &= 0xFFFE;
            return 0;
        }
        if (mode == -1) return row[k] &= 0xFFFE, 0;
        return row[k] & 1;
    }
    s32 charge_category(u16 a) const {
        s32 kind, cls;
        // The cast turns a group of -1 into a huge number, so an attack without a group falls into
        // category 2.
        u32 g = (u32)charge_group(a, &kind, &cls);
        return g <= 4 ? 0 : g <= 7 ? 1 : 2;
    }
    // Builds the charge attack lists and gives each attack the weapon it would be delivered with.
    // The weapon lists must already be filled and ordered, because the weapon is picked from their
    // front.
    void charge_lists(Entry& e, const EnemyPilot& p) {
        u8 n = (u8)(e.slot + 6);
        if (!charge_command(n)) return;
        for (u32 k = 0; k < 14; k++) {
            u16 a = p.charges[k];
            // An attack marked as used is skipped before its cost is seen, so it does not raise
            // highest_need either.
            if (a == NONE || history(e, a, 0) == 1) continue;
            u8 need = d.charges[a].cost;
            if (e.highest_need < (s32)need) e.highest_need = (s8)need;
            if (!charge_usable(n, a)) continue;
            s32 kind = 255, cls = -1, g = charge_group(a, &kind, &cls);
            if (g < 0 || g >= 11) continue;
            ChargeList& l = e.charges[g];
            s32 t = l.count;
            if (t < 0 || t >= 14) continue;
            ChargeItem& it = l.item[t];
            it.id = a, it.need = (s8)need, it.mode = (u8)area_mode(d.charges[a].area), it.effect = (u8)kind;
            it.sub = (s8)t;
            if (cls > 1) cls = -1;
            WeaponList* wl = cls >= 0 ? &e.weapons[cls] : nullptr;
            // Without a weapon of the wanted class the attack is kept but loses its class, and its
            // command goes out without a weapon from here.
            if (wl && wl->count <= 0) cls = -1;
            it.weapon_class = (s8)cls;
            if (cls < 0) {
                it.sub = -1;
            } else {
                // Melee: the first melee weapon; shooting: the first that
                // can deliver the attack, else the first.
                u32 pos = 0;
                // charge_weapon_ok() is asked for shooting attacks only. If no weapon passes,
                // `pos` stays 0 and the first of the list is used.
                if (cls == 1)
                    for (s32 i = 0, m = wl->count > 6 ? 6 : wl->count; i < m; i++)
                        if (charge_weapon_ok(n, wl->item[i].id, a)) {
                            pos = (u32)i;
                            break;
                        }
                WeaponList& sub = l.sub[t];
                // The need is written as 0 because the attack itself was already checked against
                // the charge, and the sub-list is read by its first item without another test.
                if (sub.count >= 0 && sub.count < 6) sub.item[sub.count++] = {wl->item[pos].id, 0, wl->item[pos].flag};
            }
            // Raised after the item and its sub-list are complete. Until then t names the same
            // place in both arrays.
            l.count = t + 1;
        }
        e.preferred_charge = order_lists(e.charges, 11, [](u32) { return LEADING_RUN; });
    }

    // ---- the evaluations ----
    // What both sides' records hold alike: the unit's points, its ailment
    // and ability bits, its average attacks and its other values.
    template <class R>
    void points(R& r, u8 u) const {
        r.hp = now_hp(u);
        r.max_hp = max_hp(u);
        r.charge = (s8)now_charge(u);
        r.max_charge = (u8)max_charge(u);
        // Cut to a whole percent: 250 of 1200 HP gives 20. With a maximum of 0 the field keeps the
        // zero of the cleared work area.
        if (r.max_hp != 0) r.hp_percent = (u8)((s32)((u32)r.hp * 100u) / r.max_hp);
    }
    template <class R>
    void values(R& r, u8 u, u32 abilities, const Equipped* equip) {
        // Ailment and ability bits are gathered in the same two words, so a later mask test cannot
        // tell a passing state from a standing ability.
        u16 pb = r.pilot_bits;
        u32 vb = r.vrek_bits;
        ailment_bits(u, pb, vb);
        ability_bits(abilities, pb, vb);
        r.pilot_bits = pb, r.vrek_bits = vb;
        average_attacks(u, equip, r.melee, r.shooting);
        r.armour = armour(u);
        r.intelligence = pilot_value(u, &Pilot::intelligence, &EnemyPilot::intelligence, NO_BONUS);
        r.spirit = pilot_value(u, &Pilot::spirit, &EnemyPilot::spirit, SPIRIT);
        r.speed = speed(u);
    }
    void eval_mikata() {
        u32 n = 0;
        for (u8 u = 0; u < 3; u++) {
            // A party member that is down gets no record and leaves no gap, because n rises only
            // for those taken. Rules that pick a player by index therefore pick among the standing
            // ones.
            if (side(u) != 1 || d.battle_slot[u] == 0xFF || vrek_has(u, 6)) continue;
            const Member& mem = member(u);
            const Pilot& pl = d.pilots[mem.chara];
            const Vrek& vr = d.vreks[mem.chara];
            MikataRec& r = w->mikata[n];
            r.unit = u, r.index = (u8)n;
            r.chara = mem.chara;
            r.tp = (s16)now_tp(u);
            r.chara2 = mem.chara;
            r.max_tp = (u16)max_tp(u);
            points(r, u);
            values(r, u, vr.abilities, vr.equip);
            // Uses the present TP, whereas eval_teki() passes an enemy's maximum. The starting
            // cost is the zero of the cleared record.
            r.heal_cost = dearest_heal(r.tp, r.heal_cost, pl.techs);
            n++;
        }
        w->mikata_count = (u8)n;
    }
    void eval_teki() {
        // The coming turn, counted from 1. The battle's count of 0 thus means the first turn, on
        // which the battle-long memory is cleared and the histories are filled.
        w->turn = (s16)(d.turn + 1);
        bool first = w->turn == 1 && w->variant == 0;
        if (first) std::memset(&s.memory, 0, sizeof s.memory);
        u32 n = 0;
        for (u32 sl = 0; sl < 5; sl++) {
            u8 u = (u8)(6 + sl);
            if (side(u) != 2 || d.slots[sl].enemy_no == NONE) continue;
            if (vrek_has(u, 6)) {
                // Marked by slot, before n could rise: the downed enemy has no entry, and a
                // revival later finds it through this bit.
                w->downed |= (u8)(1u << sl);
                continue;
            }
            Entry& e = w->entries[n];
            const EnemyKind& k = d.kinds[d.slots[sl].enemy_no];
            const EnemyVrek& v = d.enemy_vreks[k.vrek_no];
            const EnemyPilot& p = d.enemy_pilots[k.pilot_no];
            e.vrek_no = k.vrek_no;
            e.weapon_group = v.parts[0];
            points(e, u);
            e.slot = (u8)sl, e.index = (u8)n, e.pilot_no = k.pilot_no;
            n++;
            s32 tp = max_tp(u);
            // The maximum TP and not what is left. tech_usable() checks the present TP on its own,
            // through the unit query.
            e.tp_budget = (s16)tp, e.max_tp = (u16)tp;
            values(e, u, v.abilities, v.equip);
            e.heal_cost = (u8)dearest_heal(e.tp_budget, (s8)e.heal_cost, p.techs);
            // Stores the pilot's charge attacks in their shifted form, so history() can find them
            // on this and later turns. This has to come before charge_lists(), which asks it.
            if (first)
                for (u32 j = 0; j < 14; j++)
                    s.memory.history[sl][j] = (u16)((p.charges[j] << 1) | (s.memory.history[sl][j] & 1));
            e.charge_mode = k.charge_mode, e.logic_kind = k.logic_kind, e.target_rule = k.target_rule;
            e.behaviour = k.behaviour;
            // Pilot code 1 overrides the enemy's own settings with charge mode 0 and logic kind 1
            // for as long as it lasts. The records themselves are not changed, so the next pass
            // without it reads the old values.
            if (e.pilot_bits & 0x4000) e.charge_mode = 0, e.logic_kind = 1;
            // Reset ahead of the two list builders that raise it. They run in this order since
            // charge_lists() takes its weapons from the lists weapon_lists() has made.
            e.highest_need = 0;
            weapon_lists(e, v);
            tech_lists(e, p);
            charge_lists(e, p);
        }
        w->entry_count = (u8)n;
    }
    void eval_senkyo() {
        w->best_healer = -1;
        // Each comparison is strict, so the first player record wins a tie. The results are places
        // in Work::mikata, ready to serve as target codes.
        s32 best[5] = {0x7FFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
        u8* index[5] = {&w->lowest_hp, &w->lowest_melee, &w->lowest_armour, &w->lowest_intelligence, &w->lowest_spirit};
        s32 heal = 0;
        for (u32 i = 0; i < w->mikata_count; i++) {
            const MikataRec& r = w->mikata[i];
            const s32 v[5] = {r.hp, r.melee, r.armour, r.intelligence, r.spirit};
            for (u32 k = 0; k < 5; k++)
                if (v[k] < best[k]) best[k] = v[k], *index[k] = (u8)i;
            // Starts from 0, so a player without an affordable heal does not count, and
            // best_healer stays -1 when no one has one.
            if (r.heal_cost > heal) heal = r.heal_cost, w->best_healer = (s8)i;
        }
    }

    // ---- targets ----
    u8 random_player() { return (u8)rand(0, (s32)w->mikata_count - 1); }
    u8 common_target(const Entry& x) {
        // Takes the first other enemy, in entry order, whose command strikes a single player;
        // group targets such as 11 do not count. Entries not yet decided have kind 0 and are
        // passed by, which is why logic_main() puts those with target rule 7 last.
        for (u32 i = 0; i < w->entry_count; i++) {
            if (i == x.index) continue;
            const Command& c = w->commands[i];
            if (c.kind >= 1 && c.kind <= 3 && c.target < 6) return c.target;
        }
        return random_player();
    }
    void target_rule(const Entry& x, u32 rule, Command& cmd) {
        // A rule past the table aims at nobody, code 14.
        if (rule >= 9) return void(cmd.target = 14);
        switch (d.target_rule[rule]) {
        case LOWEST_HP: cmd.target = w->lowest_hp; break;
        case LOWEST_ARMOUR: cmd.target = w->lowest_armour; break;
        case LOWEST_INTELLIGENCE: cmd.target = w->lowest_intelligence; break;
        case LOWEST_SPIRIT: cmd.target = w->lowest_spirit; break;
        case LOWEST_MELEE: cmd.target = w->lowest_melee; break;
        case HEALER_OR_RANDOM: cmd.target = w->best_healer >= 0 ? (u8)w->best_healer : random_player(); break;
        case RANDOM_PLAYER: cmd.target = random_player(); break;
        case COMMON_TARGET: cmd.target = common_target(x); break;
        default: cmd.target = (u8)(x.index + 6); break;
        }
    }
    // Fits the target to the reach of the chosen action. Mode 1 narrows a whole side to one random
    // member, mode 2 widens a single unit to its side, so target 1 becomes 11 and target 8 becomes
    // 12. A target that already fits takes no draw.
    void target_area(const Entry& x, s32 mode, Command& cmd) {
        u8 t = cmd.target;
        if (mode == 0) cmd.target = (u8)(x.index + 6);
        else if (mode == 1) {
            if (t == 11) cmd.target = random_player();
            else if (t == 12) cmd.target = (u8)(rand(0, (s32)w->entry_count - 1) + 6);
        } else if (t < 6) cmd.target = 11;
        else if (t < 11) cmd.target = 12;
    }
    void fit_tech(const Entry& x, u16 id, Command& cmd) { target_area(x, area_mode(d.techs[id].area), cmd); }
    void fit_charge(const Entry& x, u16 id, Command& cmd) { target_area(x, area_mode(d.charges[id].area), cmd); }
    // Must follow fit_tech() or fit_charge(): only then does the target code say whether one unit
    // or the whole side receives the bits. Codes 13 and 14 mark nothing.
    void mark(const Command& cmd, u32 bits) {
        u8 t = cmd.target;
        if (t == 11) {
            for (u32 k = 0; k < w->mikata_count; k++) w->mikata[k].aimed |= bits;
        } else if (t == 12) {
            for (u32 k = 0; k < w->entry_count; k++) w->entries[k].aimed |= bits;
        } else if (t < 3) {
            w->mikata[t].aimed |= bits;
        } else if (t >= 6 && t < 11) {
            w->entries[t - 6].aimed |= bits;
        } else if (t < 6) {
            stop("a mark past the player records");
        }
    }

    // ---- the commands ----
    static void set(Command& cmd, u8 kind, u16 id, u8 cls, u8 decision) {
        // Leaves `target` and `id2` alone. The target has to be in the command before, for
        // instance from target_rule(), because the fit that follows starts from it.
        cmd.kind = kind, cmd.id = id, cmd.cls = cls, cmd.decision = decision;
    }
    // Bit 15 is free for the flag since item ids stay below 983. Id 120 with the flag set goes out
    // as 0x8078.
    static u16 flagged(const WeaponItem& it) { return (u16)(it.id | ((it.flag & 1) << 15)); }
    // The first item of a weapon or charge list the usable charge allows.
    template <class It>
    static const It* first_usable(const Entry& e, const It* items, s32 count, u32 room) {
        // The lists run from the greatest need down, so the first item that fits is the strongest
        // the usable charge allows: needs 5, 4, 2 with 3 usable give the one with 2.
        u32 n = count <= 0 ? 0 : (u32)count < room ? (u32)count : room;
        for (u32 k = 0; k < n; k++)
            if (items[k].need <= e.usable_charge) return &items[k];
        return nullptr;
    }
    bool select_weapon(const Entry& e, u32 l, Command& cmd) {
        const WeaponItem* it = first_usable(e, e.weapons[l].item, e.weapons[l].count, 6);
        // A failed choice sets only the kind to 0. The deciders read that as a sign to try their
        // next list, and the target stays for that attempt.
        if (!it) return cmd.kind = 0, false;
        set(cmd, 1, flagged(*it), l == 0 ? 1 : 0, 0);
        target_area(e, 1, cmd);
        return true;
    }
    bool select_tech_top(const Entry& e, u32 l, Command& cmd) {
        if (l >= 16) return stop("a technique list past the sixteen"), false;
        const TechList& list = e.techs[l];
        // Takes the first item as it stands, with no test of whether the target needs it. For the
        // shuffled groups this is a random technique.
        if (list.count == 0) return cmd.kind = 0, false;
        set(cmd, 2, list.item[0].id, 3, 0);
        fit_tech(e, list.item[0].id, cmd);
        return true;
    }
    void charge_weapon(const ChargeList& l, const ChargeItem& it, Command& cmd) {
        // An attack without a weapon leaves `id2` as it was, which is 0xFFFF after reset().
        if (it.sub < 0) return;
        if (it.sub >= 14) return stop("a weapon sub-list past the fourteen");
        cmd.id2 = flagged(l.sub[it.sub].item[0]);
    }
    bool select_charge(const Entry& e, u32 l, Command& cmd) {
        if (l >= 11) return stop("a charge list past the eleven"), false;
        const ChargeList& list = e.charges[l];
        const ChargeItem* it = first_usable(e, list.item, list.count, 14);
        if (!it) return cmd.kind = 0, false;
        set(cmd, 3, it->id, 2, 0);
        charge_weapon(list, *it, cmd);
        fit_charge(e, it->id, cmd);
        return true;
    }
    // The first list holding a technique or charge attack, -1 none.
    template <class List>
    static s32 holding(const List* lists, u32 count, u32 room, u16 id) {
        for (u32 g = 0; g < count; g++) {
            u32 n = lists[g].count <= 0 ? 0 : (u32)lists[g].count < room ? (u32)lists[g].count : room;
            for (u32 i = 0; i < n; i++)
                if (lists[g].item[i].id == id) return (s32)g;
        }
        return -1;
    }
    static s32 tech_category(const Entry& e, u16 id) {
        s32 g = holding(e.techs, 16, 8, id);
        if (g < 0) return -1;
        // Groups 0-4 are category 0, 5-8 category 1, 9-13 category 2 and 14 category 3; group 15
        // answers with 15.
        return g < 5 ? 0 : g <= 8 ? 1 : g <= 13 ? 2 : g == 14 ? 3 : 15;
    }
    static s32 charge_category_of(const Entry& e, u16 id) {
        s32 g = holding(e.charges, 11, 14, id);
        if (g < 0) return -1;
        return g < 5 ? 0 : g <= 7 ? 1 : 2;
    }
    // The enemy side's codes by ascending logic kind (the searches' order).
    u32 candidates(u8* code) const {
        u32 n = w->entry_count < 8 ? w->entry_count : 8;
        s32 keys[8], idx[8];
        // Enemies with equal logic kinds come out with the later entry first, as sort() reverses
        // ties. The searches take the first candidate that passes, so this order decides who gets
        // the help.
        for (u32 i = 0; i < n; i++) keys[i] = w->entries[i].logic_kind, idx[i] = w->entries[i].index;
        sort(keys, idx, (s32)n, true);
        for (u32 j = 0; j < n; j++) code[j] = (u8)(6 + idx[j]);
        return n;
    }
    static bool effect_mask(const std::vector<EffectRow>& table, u8 kind, u32& mask) {
        for (const EffectRow& r : table) {
            if (r.kind == -1) return false;
            if (r.kind == (s32)kind) return mask = r.mask, true;
        }
        return false;
    }
    // The support technique target test: the bits the technique claims, 0 none.
    u32 tech_target(const Entry& user, u16 id, s32 code, s32* out, s32 limit) {
        // `code` names one record, or a whole side as 11 or 12. On success `out` receives the
        // record that passed, which a caller needs when it asked for a side; otherwise it is left
        // at -1. `limit` replaces the usual threshold of the HP and charge checks unless it is
        // negative.
        if (code == 14) return 0;
        s32 index = code >= 6 ? code - 6 : code;
        if (out) *out = -1;
        s32 entries = w->entry_count < 5 ? w->entry_count : 5, mikata = w->mikata_count < 3 ? w->mikata_count : 3;
        u32 result = 0;
        const TechItem* item = nullptr;
        s32 g = -1;
        // Finds the technique in the user's own lists, for its group decides which check applies.
        // Groups outside 2-13 have no check and yield 0.
        for (u32 l = 0; l < 16 && g < 0; l++) {
            s32 n = user.techs[l].count <= 0 ? 0 : user.techs[l].count < 8 ? user.techs[l].count : 8;
            for (s32 k = 0; k < n; k++)
                if (user.techs[l].item[k].id == id) {
                    item = &user.techs[l].item[k], g = (s32)l;
                    break;
                }
        }
        if (g >= 2 && g <= 13) {
            u8 effect = item->effect;
            // The records a check looks at: the one the code names, or the
            // whole side for the side's code; none for a code past them.
            auto scan = [&](auto* recs, s32 count, s32 side_code, auto pass, u32 bits) {
                // For a side's code all its records are tried and the first that passes is kept.
                // Otherwise `index` names the single one: code 8 is record 2, which exists only
                // with three entries or more.
                s32 first = 0, last = count - 1;
                if (code != side_code) {
                    if (index < 0 || index >= count) return;
                    first = last = index;
                }
                for (s32 i = first; i <= last; i++)
                    if (pass(recs[i])) return void((index = i, result = bits));
            };
            auto own = [&](auto pass, u32 bits) { scan(w->entries, entries, 12, pass, bits); };
            auto foe = [&](auto pass, u32 bits) { scan(w->mikata, mikata, 11, pass, bits); };
            // The checks by the state mask of the technique's effect kind: a
            // cure wants a unit of its side with a state of the mask that no
            // one cures yet; a grant or an infliction one that lacks part of
            // the mask and is not yet given all of it.
            u32 mask = 0;
            auto cure = [&](const std::vector<EffectRow>& table, auto bits_of) {
                if (effect_mask(table, effect, mask))
                    own([&](const Entry& e) { return !(e.aimed & mask) && (bits_of(e) & mask); }, mask);
            };
            // Both tests ask for an incomplete mask. With mask 0x30, a unit that is promised 0x10
            // still qualifies, one promised 0x30 does not, and neither does one that already has
            // both bits.
            auto lacks = [&](u32 aimed, u32 bits) { return (aimed & mask) != mask && (bits & mask) != mask; };
            auto inflict = [&](const std::vector<EffectRow>& table, auto bits_of) {
                if (effect_mask(table, effect, mask)) foe([&](const MikataRec& m) { return lacks(m.aimed, bits_of(m)); }, mask);
            };
            switch (d.target_check[g - 2]) {
            case HP_CHECK:
                // Wants an ally below its maximum, or below `limit` if one is given, that no one
                // has been sent to heal in this pass.
                own([&](const Entry& e) {
                    return !(e.aimed & 0x8) && e.hp != e.max_hp && e.hp < (limit >= 0 ? limit : e.max_hp);
                }, 0x8);
                break;
            case PILOT_CURE: cure(d.pilot_cure, [](const Entry& e) -> u32 { return e.pilot_bits; }); break;
            case VREK_CURE: cure(d.vrek_cure, [](const Entry& e) { return e.vrek_bits; }); break;
            case CHARGE_UP:
                own([&](const Entry& e) {
                    // By default an ally qualifies while it is more than two points short of its
                    // maximum: with a maximum of 10, a charge of 7 passes and 8 does not. One
                    // whose greatest need is below 3 would gain nothing and is refused.
                    s32 threshold = limit >= 0 ? limit : (s32)e.max_charge - 2;
                    auto gains = [&] {
                        // A user of logic kind 2 or 3 does not charge up enemies with its own
                        // pilot number, which rules out itself too.
                        if (user.pilot_no == e.pilot_no && (user.logic_kind == 2 || user.logic_kind == 3)) return false;
                        return e.highest_need >= 3;
                    };
                    return !(e.aimed & 0x4) && e.charge < threshold && gains();
                }, 0x4);
                break;
            case VREK_GRANT:
                if (effect_mask(d.vrek_grant, effect, mask)) own([&](const Entry& e) { return lacks(e.aimed, e.vrek_bits); }, mask);
                break;
            case PILOT_INFLICT: inflict(d.pilot_inflict, [](const MikataRec& m) -> u32 { return m.pilot_bits; }); break;
            case VREK_INFLICT: inflict(d.vrek_inflict, [](const MikataRec& m) { return m.vrek_bits; }); break;
            case REVIVAL:
                // Only an unconfused user of logic kind 0 may revive, and only while no revival is
                // noted. The index handed out is a battle slot here, not an entry, because a
                // downed enemy has none.
                if (!(user.pilot_bits & 0x4000) && user.logic_kind == 0 && w->revival == 0)
                    for (s32 sl = 0; sl < 5; sl++)
                        if (w->downed & (1u << sl)) {
                            index = sl, result = 1;
                            break;
                        }
                break;
            default: break;
            }
        }
        if (out && result) *out = index;
        return result;
    }
    static u8 tech_decision(s32 g) { return g == 2 || g == 3 || g == 4 ? 5 : g == 13 ? 3 : 4; }
    // The searches' walk over a list's first `count` items: group items
    // first, then single-target ones; `test` gives the bits an item claims
    // and its target, 0 for none. The chosen item, null when none is.
    template <class It, class Test>
    static const It* search(const It* items, s32 count, Test test, u8& target, u32& result) {
        // Goes through the list twice, so an item for a whole side is preferred to any
        // single-target one even when it stands later in the list.
        for (int pass = 0; pass < 2; pass++)
            for (s32 k = 0; k < count; k++)
                if ((result = test(items[k], pass == 1, target)) != 0) return &items[k];
        return nullptr;
    }
    bool search_tech(const Entry& e, s32 g, Command& cmd) {
        if (g < 0 || g >= 16) return stop("a technique list past the sixteen"), false;
        const TechList& list = e.techs[g];
        if (list.count == 0) return cmd.kind = 0, false;
        u8 cand[8], target = 0;
        u32 nc = candidates(cand), result = 0;
        auto test = [&](const TechItem& it, bool singles, u8& t) -> u32 {
            // The pass wants one kind of item at a time; the rest return 0 and are seen again, or
            // were seen, in the other pass.
            if ((it.mode == 1) != singles) return 0;
            // A class-0 technique is tried on the command's present target only.
            if (tech_category(e, it.id) == 0) return tech_target(e, it.id, t = cmd.target, nullptr, -1);
            for (u32 j = 0; j < nc; j++)
                if (u32 r = tech_target(e, it.id, cand[j], nullptr, -1)) return t = cand[j], r;
            return 0;
        };
        const TechItem* chosen = search(list.item, list.count <= 0 ? 0 : list.count < 8 ? list.count : 8, test, target, result);
        if (!chosen) return cmd.kind = 0, false;
        set(cmd, 2, chosen->id, 3, tech_decision(g));
        // The accepted target is written first, widened by fit_tech() if the technique covers a
        // side, and only then marked, so a group technique claims its bits on every ally.
        cmd.target = target;
        fit_tech(e, chosen->id, cmd);
        mark(cmd, result);
        return true;
    }
    // The charge state test: the states a state-giving charge attack gives.
    u32 grant_state(const Entry& e, u16 id, s32 code) {
        if (code == 14) return 0;
        s32 kind = -1;
        for (u32 g = 0; g < 11 && kind < 0; g++) {
            s32 n = e.charges[g].count <= 0 ? 0 : e.charges[g].count < 14 ? e.charges[g].count : 14, k = 0;
            for (; k < n && e.charges[g].item[k].id != id; k++) {}
            if (k < n) {
                // Only list 6 gives states. An attack found in another list ends the test with
                // nothing.
                if (g != 6) return 0;
                kind = e.charges[g].item[k].effect;
            }
        }
        if (kind < 0) return 0;
        u32 bits = 0;
        bool found = false;
        for (const EffectRow& r : d.charge_grant) {
            if (r.kind == -1) return 0;
            if (r.kind == kind) {
                bits = r.mask, found = true;
                break;
            }
        }
        if (!found) return 0;
        s32 count = w->entry_count < 5 ? w->entry_count : 5, at = -1, target = code - 6;
        // Stricter than the technique's test: one bit already held or already promised is enough
        // to refuse the unit.
        auto open = [&](const Entry& x) { return (x.aimed & bits) == 0 && (x.vrek_bits & bits) == 0; };
        if (code == 12) {
            for (s32 i = 0; i < count && at < 0; i++)
                if (open(w->entries[i])) at = i;
        } else if (target >= 0 && target < count && open(w->entries[target])) {
            at = target;
        }
        return at < 0 ? 0 : bits;
    }
    bool search_charge(const Entry& e, u32 g, Command& cmd) {
        const ChargeList& list = e.charges[g];
        if (list.count == 0) return cmd.kind = 0, false;
        u8 cand[8], target = 0;
        u32 nc = candidates(cand), result = 0;
        auto test = [&](const ChargeItem& it, bool singles, u8& t) -> u32 {
            // The usable charge is checked for each item, since the list may hold attacks the
            // present charge can pay but this turn's allowance does not cover.
            if (it.need > e.usable_charge || (it.mode == 1) != singles) return 0;
            for (u32 j = 0; j < nc; j++)
                if (u32 r = grant_state(e, it.id, cand[j])) return t = cand[j], r;
            return 0;
        };
        const ChargeItem* chosen =
            search(list.item, list.count <= 0 ? 0 : list.count < 14 ? list.count : 14, test, target, result);
        if (!chosen) return cmd.kind = 0, false;
        set(cmd, 3, chosen->id, 2, 4);
        cmd.target = target;
        charge_weapon(list, *chosen, cmd);
        fit_charge(e, chosen->id, cmd);
        mark(cmd, result);
        return true;
    }

    // ---- the revise flags and the support charges ----
    bool taken_flag(u16 id) const {
        for (const ReviseFlag& f : s.flags)
            if (f.id == id && f.flag != 0) return true;
        return false;
    }
    // Takes the flag of `id`, giving up `old` first so that a conflict with the enemy's own former
    // choice does not count; -1 means there is none. An id without a flag is not limited and
    // succeeds at once.
    bool set_flag(u16 id, s32 old) {
        s32 released = -1;
        if (old >= 0)
            for (u32 j = 0; j < 7; j++)
                if ((s32)s.flags[j].id == old) s.flags[j].flag = 0, released = (s32)j;
        u32 want = 0;
        while (want < 7 && s.flags[want].id != id) want++;
        if (want == 7) return true;
        ReviseFlag& f = s.flags[want];
        // Refused if the attack is already taken or a conflicting one is. The released flag is
        // then set again, so a failed exchange leaves the flags as they were for that id.
        bool refused = f.flag != 0;
        for (u32 k = 0; !refused && k < 4 && f.conflicts[k] != NONE; k++) refused = taken_flag(f.conflicts[k]);
        if (refused) {
            if (released >= 0) s.flags[released].flag = 1;
            return false;
        }
        f.flag = 1;
        return true;
    }
    void revise_target(const Entry& e, const ChargeItem& it, Command& cmd) {
        if (it.id < 15 || it.id > 91) return;
        // Overrides the target by attack id, as the table says: the user, the whole enemy side, or
        // no change for any other entry. The table begins at id 15, hence the bounds above.
        switch (d.revise_target[it.id - 15]) {
        case AT_USER: cmd.target = (u8)(e.index + 6); break;
        case AT_SIDE: cmd.target = 12; break;
        default: break;
        }
    }
    bool take(const Entry& e, const ChargeList& l, const ChargeItem& it, Command& cmd) {
        // Asked before the command is touched: a refusal leaves it as it was, and the caller can
        // go on to its next list.
        if (!set_flag(it.id, -1)) return false;
        cmd.kind = 3, cmd.id = it.id, cmd.cls = 2, cmd.decision = 6;
        revise_target(e, it, cmd);
        if (it.sub >= 0 && it.sub < 14) cmd.id2 = flagged(l.sub[it.sub].item[0]);
        return true;
    }
    struct Firsts {
        const ChargeItem *single = nullptr, *group = nullptr;
    };
    static Firsts firsts(const ChargeList& l) {
        Firsts f;
        s32 n = l.count <= 0 ? 0 : l.count < 14 ? l.count : 14;
        // Ends as soon as both kinds are found. The lists are ordered by need, so each is the
        // dearest of its kind, with ties settled by the shuffle.
        for (s32 k = 0; k < n && !(f.single && f.group); k++) {
            const ChargeItem*& slot = l.item[k].mode < 2 ? f.single : f.group;
            if (!slot) slot = &l.item[k];
        }
        return f;
    }
    bool support_charge(const Entry& e, Command& cmd, s32 list) {
        if (list >= 11) return false;
        if (e.aimed & 0x2) return false;
        bool first_pass = w->variant == 0;
        // A `list` of 0 or more replaces the group and the loop ends after one round; -1 goes
        // through 7, 8 and 9 until one attack can be taken.
        for (u32 g : {7u, 8u, 9u}) {
            if (list >= 0) g = (u32)list;
            const ChargeList& l = e.charges[g];
            Firsts f = firsts(l);
            const ChargeItem* it = f.single ? f.single : f.group;
            // Attack 29 is passed over while the variant is 0. The group is then left without
            // trying its other attacks.
            if (it && !(first_pass && it->id == 29) && take(e, l, *it, cmd)) return true;
            if (list >= 0) break;
        }
        return false;
    }

    // ---- the charge logic ----
    s32 usable_charge(Entry& e) {
        // Returns -1 when the enemy should gather charge, otherwise how much it may spend. Logic
        // kind 0 spends nothing and takes no draw.
        if (e.logic_kind == 0) return 0;
        u32 mode = e.charge_mode;
        s32 now = e.charge, max = e.max_charge;
        // Modes 6 and 7 hold for the first turn only and then act as 0 and 1. Mode 8 lasts until
        // the charge covers the dearest attack or weapon, then acts as 0.
        if (w->turn >= 2) {
            if (mode == 6) mode = 0;
            else if (mode == 7) mode = 1;
        }
        if (mode == 8 && now >= e.highest_need) mode = 0;
        e.charge_mode_now = (u16)mode;
        const s8* row = d.charge_mode[mode];
        if (now < max) {
            s8& stored = s.memory.charge_up_chance[e.slot];
            // A miss is remembered and raises the next chance. With a base of 60, 15 off per point
            // and a charge of 2 the first chance is 30; after a miss it is 60 at the same charge.
            // A hit sets the memory back to 0.
            s32 chance = row[0] + stored - now * row[1];
            if (chance >= 100) chance = 100;
            if (percent(100, chance)) return stored = 0, -1;
            stored = (s8)chance;
        }
        s32 low = row[2], high = row[3];
        if (low == 0) return now;
        // Column 3 gives the upper bound: 0 means the present charge, a positive value itself, and
        // a negative one the present charge plus its size. The lower bound is then raised so that
        // at most four values remain: a low of 1 and a high of 9 draw from 6-9.
        s32 hi = high == 0 ? now : high > 0 ? high : now - high;
        s32 lo = hi - low <= 3 ? low : hi - 3;
        s32 r = rand(lo, hi);
        // A full gauge may be spent whole. The draw above was made all the same, and leaving it
        // out here would shift every later random number.
        return now >= max ? now : r;
    }
    void charge_logic(const Entry& e, Command& cmd) {
        s32 now = e.charge, max = e.max_charge;
        const TechList& techs = e.techs[13];
        enum { DEFEND, CHARGE_UP, TECHNIQUE } outcome;
        // Defends when at most two points are missing. Below that, an enemy without a technique in
        // group 13 rolls between defending and charging up; one that has such a technique uses it,
        // unless nothing it owns needs more than 2 charge.
        if (now >= max - 2) outcome = DEFEND;
        else if (techs.count == 0) outcome = percent(100, d.defend_chance[2 * e.logic_kind]) ? DEFEND : CHARGE_UP;
        else if (e.highest_need <= 2) outcome = DEFEND;
        else outcome = TECHNIQUE;
        if (outcome == TECHNIQUE) {
            cmd.kind = 2, cmd.target = (u8)(e.index + 6), cmd.id = techs.item[0].id, cmd.decision = 3, cmd.cls = 3;
            // This path does not go through fit_tech(), so the widening to the whole side is done
            // by hand.
            if (techs.item[0].mode >= 2) cmd.target = 12;
        } else {
            cmd.kind = outcome == DEFEND ? 5 : 6, cmd.target = 14, cmd.id = NONE, cmd.cls = 4;
            cmd.decision = outcome == DEFEND ? 2 : 1;
        }
    }
    void charge_weapon_of_group(const Entry& e, Command& cmd) {
        if (cmd.kind != 3) return;
        const ChargeWeaponRow* row = nullptr;
        // Lets a table fixed by the enemy's weapon group, the first part of its Vrek, replace the
        // weapon chosen with the charge attack. No row, or no pair for the attack, leaves the
        // choice as it was; a negative weapon takes it away.
        for (const ChargeWeaponRow& r : d.charge_weapons)
            if ((s32)r.group == (s32)e.weapon_group) {
                row = &r;
                break;
            }
        if (!row) return;
        s32 k = 0;
        while (k < 5 && (s32)row->pair[k].charge != (s32)cmd.id) k++;
        if (k == 5) return;
        if (row->pair[k].weapon < 0) return void(cmd.id2 = NONE);
        cmd.id2 = (u16)row->pair[k].weapon;
        for (const WeaponList& l : e.weapons) {
            u32 n = l.count <= 0 ? 0 : l.count < 6 ? (u32)l.count : 6;
            for (u32 i = 0; i < n; i++)
                if (l.item[i].id == cmd.id2) {
                    // Looks the weapon up in the enemy's own lists only to add its position flag.
                    // If it is not there, the plain id goes out.
                    cmd.id2 = flagged(l.item[i]);
                    break;
                }
        }
    }

    // ---- the logic driver ----
    static bool held(const Entry& e) { return (e.pilot_bits & 0xC000) || (e.vrek_bits & 0x20000000); }
    static void reset(Command& cmd) { cmd = {0, 14, NONE, NONE, 5, 9}; }
    void logic_main() {
        // The flags hold for one pass: cleared here, they let each flagged charge attack be taken
        // by one enemy at most among the decisions below.
        for (ReviseFlag& f : s.flags) f.flag = 0;
        u32 n = w->entry_count < 5 ? w->entry_count : 5;
        if (n == 0) return;
        s32 keys[8], idx[8];
        u8 aside[8];
        u32 k = 0, na = 0;
        for (u32 i = 0; i < n; i++) {
            // Enemies with target rule 7 are set aside and decided after all the others, so that
            // common_target() can find commands to follow. Among themselves they keep entry order.
            if (w->entries[i].target_rule == 7) aside[na++] = (u8)i;
            else keys[k] = w->entries[i].speed, idx[k] = (s32)i, k++;
        }
        // The fastest decide first and so have first claim on heals and flags. Of two equal speeds
        // the later entry goes first.
        sort(keys, idx, (s32)k, false);
        u32 order[8];
        for (u32 j = 0; j < k; j++) order[j] = (u32)idx[j];
        for (u32 j = 0; j < na; j++) order[k + j] = aside[j];
        const std::vector<Rule>* list = nullptr;
        Memory& m = s.memory;
        for (u32 j = 0; j < n; j++) {
            Entry& e = w->entries[order[j]];
            Command& cmd = w->commands[order[j]];
            u8 bit = (u8)(1u << (e.slot & 31));
            reset(cmd);
            // Pilot code 2 or Vrek code 4 keeps the enemy from acting, and its command stays
            // reset. The bit in `resume` survives to the next pass, whereas an enemy that gets to
            // the end of the loop has it cleared.
            if ((e.pilot_bits & 0x2000) || (e.vrek_bits & 0x08000000)) {
                m.resume |= bit;
                continue;
            }
            // The enemy was held when it last decided and is not any more.
            if (!held(e) && (m.held & bit)) m.resume |= bit;
            if (m.interrupt & bit) m.resume |= bit;
            if (d.cancel_enemies & bit) m.resume |= bit;
            if (d.charge_enemies & bit) m.resume |= bit;
            s32 usable = usable_charge(e);
            e.usable_charge = (s16)usable;
            // The two ways to a command: gathering charge asks no rule at all, otherwise the rule
            // list of the logic kind is run.
            if ((s16)usable < 0) {
                charge_logic(e, cmd);
            } else {
                if (e.logic_kind < 5) list = &d.patterns[e.logic_kind];
                if (list)
                    for (const Rule& r : *list) {
                        if (r.routine == -1) break;
                        if ((u32)r.routine >= d.routines.size()) {
                            stop("a pattern routine past the table");
                            break;
                        }
                        // Rules are tried in list order until one returns 1. A rule that returns 0
                        // may still have changed the entry, as spend_at_low_hp() does, and the
                        // rules after it work with that.
                        if (d.routines[r.routine](*this, e, r, cmd) == 1) break;
                    }
                // The attack is marked as used here, once the rules are done, so one that a rule
                // only considered does not enter the history.
                if (cmd.kind == 3) {
                    history(e, cmd.id, 1);
                    charge_weapon_of_group(e, cmd);
                }
            }
            if (held(e)) m.held |= bit;
            else m.held &= (u8)~bit;
            m.resume &= (u8)~bit;
        }
    }

    // ---- the command output ----
    void put_targets(u8* t, u8 code, bool revival) {
        // Writes battle unit numbers, which need not be consecutive: with slot 0 empty and slots 1
        // and 3 standing, the enemies are written as 7 and 9.
        auto players = [&] {
            for (u32 i = 0; i < w->mikata_count; i++) *t++ = w->mikata[i].unit;
        };
        auto enemies = [&] {
            for (u32 i = 0; i < w->entry_count; i++) *t++ = (u8)(6 + w->entries[i].slot);
        };
        if (code < 6) {
            if (code >= 3) stop("a target past the player records");
            else *t++ = w->mikata[code].unit;
        } else if (code < 11) {
            *t++ = revival ? code : (u8)(6 + w->entries[code - 6].slot);
        } else if (code == 11) {
            players();
        } else if (code == 12 && revival) {
            // A group revival aims at the downed slots, which no entry describes, so the bits are
            // read in place of the entries.
            for (u32 sl = 0; sl < 5; sl++)
                if (w->downed & (1u << sl)) *t++ = (u8)(6 + sl);
        } else if (code == 12) {
            enemies();
        } else if (code == 13) {
            players();
            enemies();
        }
        *t = 0xFF;
    }
    void set_commands() {
        std::memset(s.records, 0xFF, sizeof s.records);
        std::memset(s.classes, 0xFF, sizeof s.classes);
        for (u32 i = 0; i < w->entry_count; i++) {
            const Entry& e = w->entries[i];
            const Command& cmd = w->commands[i];
            // Placed by slot, while the command is read by entry index, the two differing as soon
            // as an earlier slot is empty or down.
            CommandRec& r = s.records[e.slot];
            r.unit = (u8)(e.slot + 6);
            r.kind = cmd.kind;
            put_targets(r.targets, cmd.target, e.index < 8 && ((w->revival >> e.index) & 1));
            r.id = cmd.id, r.id2 = cmd.id2;
            if (cmd.cls != 5) s.classes[e.slot] = cmd.cls;
        }
    }

    // The whole pass over a work area taken from the heap and cleared;
    // `kept`, when given, receives the work area before it is freed. The
    // number of entries.
    u32 run(Work* kept = nullptr) {
        w = (Work*)std::malloc(sizeof(Work));
        // Much depends on this clearing: the list counts, the `aimed` bits and the heal costs are
        // all raised from zero and not set first.
        std::memset(w, 0, sizeof(Work));
        w->variant = 0;
        // The evaluations must be complete before logic_main(): eval_senkyo() compares the player
        // records, and the rules need both sides and those comparisons. set_commands() comes last,
        // as it only translates the finished commands.
        eval_mikata();
        eval_teki();
        eval_senkyo();
        logic_main();
        set_commands();
        u32 n = w->entry_count;
        if (kept) std::memcpy(kept, w, sizeof(Work));
        std::free(w);
        w = nullptr;
        return n;
    }
};

// ---- the pattern routines, the class routines and their helpers -----------------

inline bool hp_low(const Entry& e, const Rule& r) { return (s32)e.hp_percent <= (s32)r.threshold; }
// Costs two draws unless the rule's chance is 0. The routines therefore test the cheap conditions
// first, and moving this call would change the sequence of random numbers.
inline bool chance(Pass& p, const Rule& r) { return p.percent(100, r.chance); }
inline const TechItem* first_tech(const TechList& l, bool single) {
    // Returns the first item for one unit or for a side, as `single` asks, or null. In group 11
    // that is the dearest of its kind.
    s32 n = l.count <= 0 ? 0 : l.count < 8 ? l.count : 8;
    for (s32 k = 0; k < n; k++)
        if ((l.item[k].mode < 2) == single) return &l.item[k];
    return nullptr;
}
inline void support_command(Command& cmd, u8 target, u16 id, u8 decision) {
    cmd.kind = 2, cmd.target = target, cmd.id = id, cmd.cls = 3, cmd.decision = decision;
}
inline s32 decide_support(Pass& p, const Entry& e, Command& cmd, u8 target, u16 id, u32 bits) {
    // The id and target come first, then the fit, then the marks, as the marks depend on the
    // fitted target. The returned 1 ends the enemy's rule list.
    support_command(cmd, target, id, 3);
    p.fit_tech(e, id, cmd);
    p.mark(cmd, bits);
    return 1;
}
// Covers pilot codes 0, 1, 2, 4 and 5 and, of the Vrek's level states, only the lowered ones; a
// raised value is nothing to cure. The routines below join both masks as 0xA854F000 when they look
// at `aimed`, where both kinds of claim meet.
inline bool curable(const Entry& e) { return (e.pilot_bits & 0xF000) || (e.vrek_bits & 0xA8540000); }

inline s32 boss_script(Pass& p, Entry& e, const Rule&, Command& cmd) {
    Pass::reset(cmd);
    if (p.s.memory.script_pos[e.slot] != 0) return p.stop("a boss script under way"), 1;
    s32 seen = 0, boss = -1;
    for (u32 k = 0; k < p.d.boss_table.size(); k++) {
        // A negative entry ends the table. An enemy whose pilot number is not listed returns 0 and
        // goes on to its next rule with a reset command.
        s16 entry = p.d.boss_table[k];
        if (entry < 0) break;
        if (entry != (s16)e.pilot_no) continue;
        if (seen == 0) {
            boss = (s32)k;
            break;
        }
        seen++;
    }
    if (boss >= 0) return p.stop("a boss script"), 1;
    return 0;
}
inline s32 heal_self(Pass& p, Entry& e, const Rule& r, Command& cmd) {
    // Whether a heal is already on its way is asked after the roll, so the two draws are spent in
    // that case too.
    if (!hp_low(e, r) || !chance(p, r) || (e.aimed & 0x8)) return 0;
    const TechItem* it = first_tech(e.techs[11], true);
    if (!it) it = first_tech(e.techs[11], false);
    if (!it) return 0;
    return decide_support(p, e, cmd, (u8)(6 + e.index), it->id, 0x8);
}
inline s32 heal_ally(Pass& p, Entry& e, const Rule& r, Command& cmd) {
    s32 candidates = 0, lowest = 0x7FFFFFFF, kept = 0;
    for (s32 i = 0, n = p.w->entry_count < 5 ? p.w->entry_count : 5; i < n; i++) {
        const Entry& x = p.w->entries[i];
        if (!hp_low(x, r) || (x.aimed & 0x8)) continue;
        candidates++;
        // Keeps the ally with the lowest percentage, not the fewest points, and the first of
        // equals.
        if (x.hp_percent < lowest) lowest = x.hp_percent, kept = i;
    }
    if (candidates == 0 || !chance(p, r)) return 0;
    const TechItem* it = first_tech(e.techs[11], true);
    // One hurt ally gets a single-target heal if there is one. From two on a group heal is
    // preferred, with the single one as the way out.
    if (!it || candidates >= 2) {
        if (const TechItem* group = first_tech(e.techs[11], false)) it = group;
        if (!it) return 0;
    }
    return decide_support(p, e, cmd, (u8)(6 + kept), it->id, 0x8);
}
inline s32 cure_self(Pass& p, Entry& e, const Rule& r, Command& cmd) {
    if (!curable(e) || !chance(p, r) || (e.aimed & 0xA854F000)) return 0;
    u8 code = (u8)(6 + e.index);
    for (u32 g : {9u, 10u}) {
        const TechList& l = e.techs[g];
        s32 n = l.count <= 0 ? 0 : l.count < 8 ? l.count : 8;
        // Tries all single-target cures of a group before its side-wide ones, and group 9 in full
        // before group 10. tech_target() makes sure that the cure fits an ailment the enemy really
        // has.
        for (bool single : {true, false})
            for (s32 k = 0; k < n; k++) {
                if ((l.item[k].mode < 2) != single) continue;
                if (u32 bits = p.tech_target(e, l.item[k].id, code, nullptr, -1))
                    return decide_support(p, e, cmd, code, l.item[k].id, bits);
            }
    }
    return 0;
}
inline s32 cure_ally(Pass& p, Entry& e, const Rule& r, Command& cmd) {
    s32 ailing = 0;
    for (s32 i = 0, n = p.w->entry_count < 5 ? p.w->entry_count : 5; i < n; i++)
        if (curable(p.w->entries[i]) && !(p.w->entries[i].aimed & 0xA854F000)) ailing++;
    if (ailing == 0 || !chance(p, r)) return 0;
    struct Taken {
        u16 id;
        u32 bits;
        s32 index;
    };
    auto accepted = [&](const TechList& l, bool single, Taken& t) {
        s32 n = l.count <= 0 ? 0 : l.count < 8 ? l.count : 8;
        for (s32 k = 0; k < n; k++) {
            if ((l.item[k].mode < 2) != single) continue;
            s32 index = -1;
            // Asked with code 12, so any ally may pass; `index` brings back which one, and the
            // command is aimed at it.
            if (u32 bits = p.tech_target(e, l.item[k].id, 12, &index, -1)) return t = {l.item[k].id, bits, index}, true;
        }
        return false;
    };
    for (u32 g : {9u, 10u}) {
        Taken single{}, group{};
        bool has_single = accepted(e.techs[g], true, single);
        const Taken* t = nullptr;
        // A group cure is searched for only if two or more are ailing or no single one was
        // accepted. If the search fails, a single cure found before is still used.
        if ((!has_single || ailing >= 2) && accepted(e.techs[g], false, group)) t = &group;
        else if (has_single) t = &single;
        if (t) return decide_support(p, e, cmd, (u8)(6 + t->index), t->id, t->bits);
    }
    return 0;
}
inline s32 charge_heal_self(Pass& p, Entry& e, const Rule& r, Command& cmd) {
    if (!hp_low(e, r) || !chance(p, r)) return 0;
    return p.support_charge(e, cmd, -1) ? 1 : 0;
}
inline s32 charge_heal_ally(Pass& p, Entry& e, const Rule& r, Command& cmd) {
    u32 hurt = 0;
    for (u32 i = 0; i < p.w->entry_count && i < 5; i++)
        if (hp_low(p.w->entries[i], r) && !(p.w->entries[i].aimed & 0x2)) hurt++;
    if (hurt == 0 || !chance(p, r)) return 0;
    for (u32 g : {7u, 8u, 9u}) {
        const ChargeList& l = e.charges[g];
        Pass::Firsts f = Pass::firsts(l);
        // With one hurt ally the single-target attack comes first. From two on the group attack
        // does, and the single one stands in when there is none. If take() refuses, the loop moves
        // to the next list.
        const ChargeItem* it = f.single && hurt < 2 ? f.single : (f.group ? f.group : f.single);
        if (it && p.take(e, l, *it, cmd)) return 1;
    }
    return 0;
}
inline s32 spend_at_low_hp(Pass&, Entry& e, const Rule& r, Command&) {
    // Lifts the limit of usable_charge() for the rules that follow in the same list. It returns 0
    // because it decides nothing itself, so it has an effect only if placed before them.
    if (hp_low(e, r)) e.usable_charge = e.charge;
    return 0;
}
inline s32 low_hp_tech(Pass& p, Entry& e, const Rule& r, Command& cmd) {
    if (!hp_low(e, r) || !chance(p, r)) return 0;
    const TechItem* it = first_tech(e.techs[15], true);
    if (!it) it = first_tech(e.techs[15], false);
    if (!it) return 0;
    // The target is set directly from the technique's reach, and nothing is marked, so this does
    // not keep another enemy from the same step.
    support_command(cmd, it->mode < 2 ? (u8)(6 + e.index) : 12, it->id, 8);
    return 1;
}

// A constant list of the deciders, shuffled: one draw a position.
template <size_t N>
inline std::array<s32, N> shuffled(Pass& p, const s32 (&list)[N]) {
    // Works on a copy, so the constant list stays as it was for the next enemy. Each position
    // takes one draw over the whole list, in the manner of order().
    std::array<s32, N> l;
    for (size_t i = 0; i < N; i++) l[i] = list[i];
    for (size_t i = 0; i < N; i++) {
        s32 j = p.rand(0, (s32)N - 1);
        if (j >= 0 && (size_t)j < N) std::swap(l[i], l[j]);
    }
    return l;
}
// Declared ahead of their definitions because charge_only_fallback() calls both.
s32 weapon_charge0(Pass& p, Entry& e, Command& cmd);
s32 weapon_charge1(Pass& p, Entry& e, Command& cmd);
// For an enemy restricted to charge attacks: the weapon-or-charge deciders.
inline bool charge_only_fallback(Pass& p, Entry& e, Command& cmd) {
    // True only if the class itself left a command. When the fallback finds one the answer is
    // false, and run_classes() notices it by the command's kind instead.
    if (e.behaviour != 7) return false;
    if (cmd.kind != 0) return true;
    if (weapon_charge1(p, e, cmd) == 0) weapon_charge0(p, e, cmd);
    return false;
}
inline s32 weapon_charge(Pass& p, Entry& e, Command& cmd, bool melee, const s32 (&steps)[2], const s32 (&charges)[2],
                         const s32 (&more)[2]) {
    // The target is chosen before anything else, since the select functions only fit the one they
    // find in the command.
    p.target_rule(e, e.target_rule, cmd);
    auto try_charges = [&](const s32 (&lists)[2]) {
        for (s32 l : lists)
            if (p.select_charge(e, (u32)l, cmd)) break;
    };
    for (s32 step : steps) {
        if (step == 0) {
            if (e.behaviour == 7) continue;
            p.select_weapon(e, melee ? 0 : 1, cmd);
        } else if (step == 1) {
            try_charges(charges);
            // An enemy kept to charge attacks skips the weapon step and gets a second set of lists
            // instead. A failed attempt leaves kind 0, so the test below carries on with the next
            // step.
            if (e.behaviour == 7) {
                if (cmd.kind != 0) return 1;
                try_charges(more);
            }
        }
        if (cmd.kind != 0) return 1;
    }
    return 0;
}
inline s32 weapon_charge0(Pass& p, Entry& e, Command& cmd) {
    return weapon_charge(p, e, cmd, true, p.d.charge0_steps, p.d.charge0_charges, p.d.charge0_more);
}
inline s32 weapon_charge1(Pass& p, Entry& e, Command& cmd) {
    return weapon_charge(p, e, cmd, false, p.d.charge1_steps, p.d.charge1_charges, p.d.charge1_more);
}
// The random deciders' loop: the classes in the order drawn; a class
// skipped by the behaviour byte is passed over, one tried decides when it
// left a command.
enum class Step { skipped, tried, decided };
template <class Classes, class Run>
inline s32 run_classes(const Classes& classes, const Command& cmd, Run run) {
    for (s32 cls : classes) {
        Step step = run(cls);
        if (step == Step::decided || (step == Step::tried && cmd.kind != 0)) return 1;
    }
    return 0;
}
// A charge class: none for an enemy without charge attacks; after it the
// weapon-or-charge deciders of an enemy restricted to charge attacks.
template <class Run>
inline Step charge_class(Pass& p, Entry& e, Command& cmd, Run run) {
    // The class is skipped without running it, so its draws are not made either.
    if (e.behaviour == 6) return Step::skipped;
    run();
    return charge_only_fallback(p, e, cmd) ? Step::decided : Step::tried;
}
inline s32 random_select4(Pass& p, Entry& e, Command& cmd) {
    return run_classes(shuffled(p, p.d.select4_classes), cmd, [&](s32 cls) {
        switch (cls) {
        case 0:
        case 2:
            // Classes 0 and 2 are techniques, from groups 6 and 13, and are closed to an enemy
            // kept to charge attacks.
            if (e.behaviour == 7) return Step::skipped;
            p.search_tech(e, cls == 0 ? 6 : 13, cmd);
            return Step::tried;
        case 1: return charge_class(p, e, cmd, [&] { p.search_charge(e, 6, cmd); });
        case 3:
            return charge_class(p, e, cmd, [&] {
                for (s32 l : shuffled(p, p.d.select4_support))
                    if (p.support_charge(e, cmd, l)) break;
            });
        default: return Step::tried;
        }
    });
}
inline s32 random_select3(Pass& p, Entry& e, Command& cmd) {
    // Needed even for the searches: search_tech() tries category 0 techniques on the command's
    // present target only.
    p.target_rule(e, e.target_rule, cmd);
    return run_classes(shuffled(p, p.d.select3_classes), cmd, [&](s32 cls) {
        if (cls == 0)
            for (s32 l : shuffled(p, p.d.select3_top))
                if (p.select_tech_top(e, (u32)l, cmd)) break;
        if (cls == 1)
            for (s32 l : shuffled(p, p.d.select3_search))
                if (p.search_tech(e, l, cmd)) break;
        if (cls == 2) return charge_class(p, e, cmd, [&] { p.select_charge(e, 4, cmd); });
        return Step::tried;
    });
}
inline s32 weighted_select(Pass& p, Entry& e, const Rule&, Command& cmd) {
    s8 weights[4];
    u8 classes[4];
    // Each weight travels with its class number through the sort. Of equal weights the higher
    // class comes first, as sort() reverses ties.
    for (u32 k = 0; k < 4; k++) weights[k] = p.d.weights[e.behaviour][k], classes[k] = (u8)k;
    Pass::sort(weights, classes, 4, false);
    for (u32 cycle = 0; cycle < 4; cycle++) {
        for (u32 j = 0; j < 4; j++) {
            // The range shrinks by 10 per cycle while the weights stay, so a weight of 30 has 30
            // in 100 at first, then 30 in 90, 80 and 70. A class that finds nothing leaves the
            // others their turn in the same cycle.
            if (!p.percent((s32)(100 - 10 * cycle), weights[j])) continue;
            if (p.d.class_routines[classes[j]](p, e, cmd) == 1) break;
        }
        if (cmd.kind != 0) return 1;
    }
    // The roll stands before the test of the behaviour, so its draws are made for every enemy that
    // gets here.
    if (p.percent(100, 50) && e.behaviour < 8) {
        switch (p.d.fallback[e.behaviour]) {
        case CHARGE1_THEN_0:
            if (weapon_charge1(p, e, cmd) == 0) weapon_charge0(p, e, cmd);
            break;
        case CHARGE0: weapon_charge0(p, e, cmd); break;
        case CHARGE1: weapon_charge1(p, e, cmd); break;
        default: random_select3(p, e, cmd); break;
        }
    }
    // The last resort: charge_logic() sets a kind in each of its outcomes, so this rule does not
    // end without a command and can return 1 in all cases.
    if (cmd.kind == 0) p.charge_logic(e, cmd);
    return 1;
}

}  // namespace host_ai

#pragma GCC diagnostic pop
