// GlbData: the game's global data, one block of guest RAM at a fixed
// address that every map, town, battle and menu module reads and writes in
// place. A saved game keeps the fields the save's descriptor table selects,
// packed to their kept bits; nothing else of the block travels with a save.
// The block is a stored format: every address, width and count here is
// fixed, and the bytes between the fields are reserved (no code writes them).
//
// Single fields are `Global<T>` (an array when indexed). The tables of
// records are record types whose `at(i)` is the address of record i and
// whose `Field<T>` members are taken from that address. `at` takes any i,
// as the game's own reads do; a number that comes from guest data is
// looked up with `find` (or `glb_record_at`), which gives 0 for a record
// past the table. The end of the file holds the block's stored layout as
// tables of static checks.
#pragma once
#include <atomic>

#include "game/guest.h"

constexpr u32 GLB_DATA = 0x1FDD000, GLB_DATA_SIZE = 0x22D40;  // 142,656 bytes, to 0x1FFFD40
// The global work area at the top of guest RAM, outside the game's
// allocators; the block must stay within the space from its start to the
// end of RAM.
constexpr u32 GLB_WORK_AREA = 0x1FD0000, GLB_WORK_AREA_END = 0x2000000;

// A table of Count records of Size bytes from Base.
template <u32 Base, u32 Size, u32 Count>
struct GlbTable {
    static constexpr u32 BASE = Base, SIZE = Size, COUNT = Count;
    static constexpr u32 at(u32 i) { return BASE + SIZE * i; }
    // Whether record i exists, and its address or 0 when it does not. The
    // number is taken in 64 bits so that a negative or widened value
    // cannot wrap into the table.
    static constexpr bool has(u64 i) { return i < COUNT; }
    static constexpr u32 find(u64 i) { return has(i) ? at((u32)i) : 0; }
};

// Whether record n of table T exists. The numbers come from the save data,
// so one past the table names no record: the reader shows nothing for it,
// and the first such number of each table is logged. Callers test their
// own "none" marker (0xFFFF) before, which is no fault.
template <class T>
bool glb_record_ok(u32 n, const char* table) {
    if (n < T::COUNT) return true;
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) rt_log("glb", "%s record %u lies past the table's %u: shown as none", table, n, T::COUNT);
    return false;
}
// The address of record n of table T, 0 when it lies past the table (logged
// as glb_record_ok does).
template <class T>
u32 glb_record_at(u32 n, const char* table) {
    return glb_record_ok<T>(n, table) ? T::at(n) : 0;
}

// ---- Money, inventory and the party --------------------------------------------

constexpr Global<s32> GlbMoney{0x1FDD000};
// GlbInventory: the item numbers held, in the order first acquired (0xFFFF
// ends the list), and the counts of each held item indexed by item number.
constexpr Global<u16> GlbInventoryItem{0x1FDD004};  // [983]
constexpr Global<u8> GlbInventoryNum{0x1FDD7B2};    // [983]
constexpr u32 GLB_ITEMS = 983;
// The battle slot table: slot n (0-2 the front line, 3-5 the escorts) holds
// the party member record standing there, 0xFF when empty.
constexpr Global<u8> GlbBattleSlot{0x1FDDB89};  // [6]
constexpr u32 GLB_SLOTS = 6;
constexpr Global<u8> GlbVehicle{0x1FDDB8F};

struct GlbPartyMemberRec : GlbTable<0x1FDDB90, 12, 6> {
    static constexpr Field<u8> chara{0};  // indexes GlbPilotRec and GlbVrekRec; 0xFF empty
    static constexpr Field<s8> charge{1};
    static constexpr Field<s16> tp{2}, hp{4};
    static constexpr Field<u16> charJyotai{6};  // pilot ailment bits
    static constexpr Field<u32> vrekJyotai{8};  // unit ailment and state bits
};

// One equipment entry of a unit record: the piece's mount position (0xFFFF
// none) and its item number (0xFFFF empty). A record's six entries start at
// its `equip` offset: entry e of `rec` is at(rec + equip, e).
struct GlbEquipEntry {
    static constexpr Field<u16> pos{0}, item{2};
    static constexpr u32 SIZE = 4, COUNT = 6;
    static constexpr u32 at(u32 list, u32 e) { return list + SIZE * e; }
    static constexpr u32 find(u32 list, u64 e) { return e < COUNT ? at(list, (u32)e) : 0; }  // 0: no entry e
};

// The grid place of a character unit's equipment entry: the column and
// row of the piece's origin cell (0xFFFF none). A record's six places
// start at its `equipGrid` offset, in the order of its equipment entries.
struct GlbEquipGridEntry {
    static constexpr Field<u16> column{0}, row{2};
    static constexpr u32 SIZE = 4, COUNT = 6;
    static constexpr u32 at(u32 list, u32 e) { return list + SIZE * e; }
    static constexpr u32 find(u32 list, u64 e) { return e < COUNT ? at(list, (u32)e) : 0; }
};

struct GlbStockVrekRec : GlbTable<0x1FDDBD8, 72, 45> {
    static constexpr Field<u8> name{0};     // char [18]
    static constexpr Field<u8> levels{18};  // [3]
    static constexpr Field<u8> charge{21};
    static constexpr Field<s16> maxHp{22}, melee{24}, shooting{26}, armour{28}, speed{30};
    static constexpr Field<u16> parts{32};  // [10]: slot 0 the body; 0xFFFF there = record free
    static constexpr Field<u8> colours{52};  // [11]
    static constexpr Field<u32> abilities{64}, unitWord{68};
};

// ---- The characters' records -----------------------------------------------------

struct GlbPilotRec : GlbTable<0x1FDE880, 120, 11> {
    static constexpr Field<u8> name{0};  // char [14], zero-terminated
    static constexpr Field<u8> level{14};
    static constexpr Field<u8> animVariant{15};  // added to the file of the battle's motion 26
    static constexpr Field<u32> exp{16};
    static constexpr Field<s16> maxTp{20}, melee{22}, shooting{24}, reaction{26}, intelligence{28}, spirit{30};
    static constexpr Field<u16> techs{32};    // [28]
    static constexpr Field<u16> charges{88};  // [14]
    static constexpr Field<u8> growthType{116}, learnType{117};  // rows of the level tables
    static constexpr Field<u16> flags{118};
};

struct GlbVrekRec : GlbTable<0x1FDEDA8, 124, 11> {
    static constexpr Field<u8> name{0};     // char [18]
    static constexpr Field<u8> levels{18};  // [3]
    static constexpr Field<u8> charge{21};
    static constexpr Field<s16> maxHp{22}, melee{24}, shooting{26}, armour{28}, speed{30};
    static constexpr Field<u8> gridW{32}, gridH{33};
    static constexpr u32 equip = 34;      // GlbEquipEntry [6]
    static constexpr u32 equipGrid = 58;  // GlbEquipGridEntry [6]: each piece's origin cell
    static constexpr Field<u16> parts{82};    // [10]: slot 0 the body
    static constexpr Field<u8> colours{102};  // [11]; +113..+115 reserved
    static constexpr Field<u32> abilities{116}, unitWord{120};
};

// ---- The master tables -----------------------------------------------------------

struct GlbItemRec : GlbTable<0x1FDF2FC, 40, 983> {
    static constexpr Field<u8> name{0};  // char [30]
    static constexpr Field<u8> iconKind{30};
    static constexpr Field<u8> itemClass{31};  // 0 usable item, 1 equipment piece, 2 unit part
    static constexpr Field<u16> index{32};     // into GlbUseItemRec, GlbEquipRec or GlbPartsRec
    static constexpr Field<s32> price{36};
};

struct GlbUseItemRec : GlbTable<0x1FE8C94, 6, 131> {
    static constexpr Field<u8> useKind{0}, itemKind{1}, targetKind{2};
    static constexpr Field<u8> effect{3};  // [2], 0xFF ends
    static constexpr Field<u8> usedUp{5};
};

struct GlbEquipRec : GlbTable<0x1FE8FA8, 32, 440> {
    static constexpr Field<u8> chargeNeed{0};  // the charge gauge a weapon needs and costs
    static constexpr Field<s16> power{2};      // also the ordering value within one mount position
    static constexpr Field<u8> hitChance{4};   // percent; 0: the piece cannot attack by itself
    static constexpr Field<u8> critBonus{5};   // percent
    static constexpr Field<u8> addedAilment{6}, addedChance{7};  // kind (0 none) and percent
    static constexpr Field<s16> paramChange{8};  // [3]
    static constexpr Field<u8> mountKind{14};  // the equipment category: 5 = built-in piece
    static constexpr Field<u8> category{15};   // the weapon kind: below 5 and 27, 28, 35 melee
    static constexpr Field<u32> pieceWord{16};  // bit 0: blocks the knuckle weapon
    static constexpr Field<u8> weaponDisplay{20};  // its low 5 bits are the weapon class
    static constexpr Field<u16> value{22};  // [2]
    static constexpr Field<s16> effectSize{24};  // the hit effects' size in tenths (value [1] read signed)
    static constexpr Field<u8> classCheck{26};  // not 0: the weapon counts for charge rules 4 and 5
    static constexpr Field<u8> hits{26};        // the number of hits of the weapon's attack (the classCheck byte)
    static constexpr Field<u8> hitsPerGroup{27};  // the hit effects of one group of a weapon's hits
    static constexpr Field<u8> shape{28};   // 255 = no grid shape
};

struct GlbPartsRec : GlbTable<0x1FEC6A8, 20, 412> {
    static constexpr Field<u8> kind{0};  // 0 = body
    static constexpr Field<u8> size{1};  // internal slots the part takes
    static constexpr Field<s16> hp{2};
    static constexpr Field<u8> charge{4};
    static constexpr Field<s16> melee{6}, shooting{8}, armour{10}, speed{12};
    static constexpr Field<u16> equipItem{14};  // 0xFFFF none
    static constexpr Field<u32> abilities{16};
};

struct GlbTechRec : GlbTable<0x1FEE6D8, 34, 70> {
    static constexpr Field<u8> name{0};  // char [24]
    static constexpr Field<u8> tpCost{24};
    // The technique's kind byte beside its cost, as the charge record's +25
    // (0xFF at clearing).
    static constexpr Field<u8> kind{25};
    static constexpr Field<u8> techKind{26}, targetKind{27};
    static constexpr Field<u8> effects{28};  // [3], 0xFF ends
    // The three bytes +31..+33: the status kind, a parameter byte and the
    // amount kind (the healing formula).
    static constexpr Field<u8> statusKind{31}, param{32}, amountKind{33};
};

struct GlbChargeRec : GlbTable<0x1FEF024, 35, 111> {
    static constexpr Field<u8> name{0};  // char [24]
    static constexpr Field<u8> cost{24};  // the gauge cost, also the sort key of the charge lists
    static constexpr Field<u8> kind{25};  // the weapon-condition kind
    static constexpr Field<u8> chargeKind{26}, targetKind{27};
    static constexpr Field<u8> effects{28};  // [3], 0xFF ends
    // The four bytes +31..+34: applicability kind, evasion class, a
    // parameter byte and the power code.
    static constexpr Field<u8> applyKind{31}, evadeClass{32}, param{33}, power{34};
};

// ---- The battle set-up and the enemy tables --------------------------------------

// The battle set-up, written by the map on an encounter and read by the
// battle overlay; its five enemy slot records follow it.
struct GlbBattleSetup {
    static constexpr u32 ADDR = 0x1FEFF52, SIZE = 94;
    static constexpr Field<u8> stage{0};    // the battle background number
    static constexpr Field<u8> kind{1};     // 0xFF a random encounter
    static constexpr Field<u16> enemyNo{2};  // [5]: 0xFFFF = no enemy
    static constexpr Field<u8> escapeLock{12};
    static constexpr u32 slots = 14;  // GlbEnemySlotRec [5]
    static constexpr u32 ENEMIES = 5;
};

struct GlbEnemySlotRec : GlbTable<GlbBattleSetup::ADDR + GlbBattleSetup::slots, 16, 5> {
    static constexpr Field<u16> enemyNo{0};  // 0xFFFF = empty slot
    static constexpr Field<s16> tp{2};
    static constexpr Field<s32> hp{4};
    static constexpr Field<s8> charge{8};
    static constexpr Field<u16> charJyotai{10};
    static constexpr Field<u32> vrekJyotai{12};
};

// By enemy number.
struct GlbEnemyKindRec : GlbTable<0x1FEFFB0, 20, 270> {
    static constexpr Field<u16> kind{0};
    static constexpr Field<u16> vrekNo{2};   // the enemy's GlbEnemyVrekRec
    static constexpr Field<u16> pilotNo{4};  // the enemy's GlbEnemyPilotRec
    // The items the enemy may drop and their rates out of 200.
    static constexpr Field<u16> dropA{6}, dropB{8};
    static constexpr Field<u8> dropRateA{10}, dropRateB{11};
    static constexpr Field<u16> exp{12}, money{14};  // given when beaten
    // The enemy AI's logic kind (0-4); the action resolution also reads 0
    // as "the enemy aims gauge techniques at itself".
    static constexpr Field<u8> gaugeSelf{16};
    // The enemy AI's logic bytes beside +16 (its logic kind): charge mode,
    // target rule and behaviour byte.
    static constexpr Field<u8> chargeMode{17}, targetRule{18}, behaviour{19};
};

struct GlbEnemyPilotRec : GlbTable<0x1FF14C8, 112, 270> {
    static constexpr Field<u8> name{0};  // char [14]
    static constexpr Field<u8> animVariant{14};  // added to the file of the battle's motion 26
    static constexpr Field<u16> maxTp{16};
    static constexpr Field<s16> melee{18}, shooting{20}, reaction{22}, intelligence{24}, spirit{26};
    static constexpr Field<u16> techs{28};    // [28]
    static constexpr Field<u16> charges{84};  // [14]
};

struct GlbEnemyVrekRec : GlbTable<0x1FF8AE8, 100, 270> {
    static constexpr Field<u8> name{0};  // char [18]
    // Bit 0: the unit has a recoil motion; the battle start ORs every
    // present enemy's byte into the battle's enemy feature byte.
    static constexpr Field<u8> motionFlags{18};
    static constexpr Field<s8> startCharge{19};  // 11 or more raises the maximum charge
    static constexpr Field<u32> maxHp{20};
    static constexpr Field<s16> melee{24}, shooting{26}, armour{28}, speed{30};
    static constexpr Field<u16> size{32};     // the unit's size in tenths
    static constexpr u32 equip = 34;          // GlbEquipEntry [6]
    // [10]: slot 0 the body, which the enemy AI takes as the Vrek's
    // charge-weapon group (0xFFFF none); slots 3-5 the part ids.
    static constexpr Field<u16> parts{58};
    static constexpr Field<u8> colours{78};   // [11]
    static constexpr Field<u32> abilities{92}, unitWord{96};
};

// ---- Play time, options, event words and the flag area ---------------------------

// The event mark flags, one byte per mark, set and read by the map's and
// the battle's event commands (they share the bytes the last enemy unit
// records span).
constexpr Global<u8> GlbEventMark{0x1FFF36C};
constexpr Global<u8> GlbPlayHour{0x1FFF460};
constexpr Global<u8> GlbPlayMin{0x1FFF461};
constexpr Global<u8> GlbPlaySec{0x1FFF462};
constexpr Global<u8> GlbEnemyMet{0x1FFF463};  // [270]: 1 = met in battle, by enemy unit record
// A flag byte of the map modules (0 at a new game).
constexpr Global<u8> GlbFlag571{0x1FFF571};
// The entrance a map exit into next-mode 4 keeps (from 0x1FFF870, or the
// halfword at 0x1FFF574 when that is negative). A halfword: its high byte
// is the message speed byte below.
constexpr Global<u16> GlbMapKeepEntry{0x1FFF572};
constexpr Global<u8> GlbMsgSpeed{0x1FFF573};
constexpr Global<u16> GlbMapKeepEntryDef{0x1FFF574};
// The same bytes as the battle's shortcut settings of the square, L1 and R1
// keys: 0 none, 1-3 an entry of the command menu's shortcut table (0, 0, 3
// at a new game); the options window shows them.
constexpr Global<u8> GlbShortcutKey{0x1FFF574};  // [3]
constexpr Global<u8> GlbCursorMemory{0x1FFF577};
constexpr Global<u8> GlbSoundMode{0x1FFF578};
constexpr Global<u16> GlbMapNo{0x1FFF57A};
constexpr Global<float> GlbMapPos{0x1FFF57C};  // [3]
constexpr Global<float> GlbMapDir{0x1FFF588};  // [3]
// The parked ship's place: position x, y, z, then rotation x, y, z. Its x
// and z are also the world-map position an event stores.
constexpr Global<float> GlbShipPlace{0x1FFF594};  // [6]
constexpr Global<float> GlbShipRot{0x1FFF5A0};    // [3]: the second half of GlbShipPlace
// The small-map setting: 0 never shows the small corner map (a new game sets 1).
constexpr Global<u8> GlbSmallMapOn{0x1FFF5AC};
// The game's top-level task: its mode now and the next-step selector.
constexpr Global<u8> GAME_ModeNow{0x1FFF5AD};
constexpr Global<u8> GAME_ModeNext{0x1FFF5AE};
// A map change the event commands ask for: the flag (1 = asked) and the
// kind 0..6 by which the map main state machine picks its next state.
constexpr Global<u8> GlbMapChangeReq{0x1FFF5AF};
constexpr Global<u8> GlbMapChangeKind{0x1FFF5B0};
constexpr Global<u32> GlbEventWords{0x1FFF5B4};  // [175]: the event variables
constexpr u32 GLB_EVENT_WORDS = 175;
// The entrance number of the map change asked for.
constexpr Global<u16> GlbMapEntryNo{0x1FFF870};
// An entrance number kept by the event commands; an effect request's
// destination may take it in place of a town's entrance.
constexpr Global<u16> GlbKeptEntranceNo{0x1FFF872};
// The entrance number of the last map change whose entrance operand lay in
// 2800..3763 (the operand itself is kept at 0x1FFF870); 0 for a new game.
constexpr Global<s16> GlbMapEntranceNo{0x1FFF874};
constexpr Global<s32> GlbMapSound{0x1FFF878};     // [2]: sound numbers kept by the maps, -1 none
constexpr Global<u8> GlbMapTarget{0x1FFF880};     // [683]: the map target marks, 1 at clearing
constexpr u32 GLB_MAP_TARGETS = 683;
// The town selection bits: bit n set, the sub-menu's town selection lists
// field area n + 1.
constexpr Global<u32> GlbTownSelectBits{0x1FFFB2C};
// The field map's place bits (bit i set: place marker i may be shown),
// which are also the dungeon-area visit bits (bit n: dungeon area n + 1
// has been visited).
constexpr Global<u32> GlbFGMapPlaceBits{0x1FFFB30};
constexpr Global<u32> GlbMapVisitBits{0x1FFFB34};  // [27 * 3]: area a, map n: word 3(a-1) + (n-1)/32, bit (n-1)%32
constexpr u32 GLB_MAP_VISIT_WORDS = 27 * 3;
// A flag byte (0 at a new game).
constexpr Global<u8> GlbFlagC78{0x1FFFC78};
// The sub-menu's remembered cursors: the command cursor, then the members
// chosen for techniques, equipment, status and member change, and a sixth
// value.
constexpr Global<s8> GlbSubCursor{0x1FFFC79};  // [6]
// The battle cursors remembered per member record i: the command window's
// two bytes at +2i, the selection lists' u16 pairs at +4i.
constexpr Global<u8> GlbBattleCmdCursor{0x1FFFC7F};  // [12]
constexpr Global<u16> GlbBattleListCursorA{0x1FFFC8C}, GlbBattleListCursorB{0x1FFFCA4},
    GlbBattleListCursorC{0x1FFFCBC}, GlbBattleListCursorD{0x1FFFCD4};  // [12] each
// The item selection list's first visible entry and cursor between
// openings (kept while the cursor memory option is on).
constexpr Global<s16> GlbItemListTop{0x1FFFCEC};
constexpr Global<s16> GlbItemListCursor{0x1FFFCEE};
// The technique selection list's first visible entry and cursor offset,
// one pair per party member record.
struct GlbTechListMemory : GlbTable<0x1FFFCF0, 4, 6> {
    static constexpr Field<s16> top{0}, cursor{2};
};
// Four pairs of list cursor values of the sub-menu's selection windows: the
// weapon list's {top, cursor} at +0, the town list's at +4, the colour
// list's {cursor, top} at +8 (below) and a fourth pair at +12.
constexpr Global<u16> GlbSelectCursorPairs{0x1FFFD08};  // [4 * 2]
constexpr Global<s16> GlbColorListCursor{0x1FFFD10};  // the colour list's cursor row between openings
constexpr Global<s16> GlbColorListTop{0x1FFFD12};     // and its first entry shown
// A flag byte (0 at a new game).
constexpr Global<u8> GlbFlagD18{0x1FFFD18};
constexpr Global<u16> GlbEncountRate{0x1FFFD1A};  // 100 = normal
// A timed change of the encounter settings: distance units left (0 = none)
// and the distance percent that scales the encounter thresholds.
constexpr Global<s16> GlbEncountTime{0x1FFFD1C};
constexpr Global<s16> GlbEncountDist{0x1FFFD1E};  // 100 = normal
constexpr Global<u8> GlbMapFlags{0x1FFFD20};      // [4]
// GlbMapFlags +0: the encounter level offset of a timed setting in bits 0-6
// (bit 6 the sign), and bit 7, set when a timed setting has run out.
// GlbMapFlags +1: while it is not 0, the screen switch starts and stops no
// map sound.
constexpr Global<u8> GlbSoundKeep{0x1FFFD21};
// Event flag bits the event commands set one by one.
constexpr Global<u8> GlbCollisionOff{0x1FFFD22};  // 1 after a load: the walk state resets collision
// A field use the sub-menu hands to the map: the request kind in the high
// nibble, the request flag (1 an item, 2 a technique) in the low one.
constexpr Global<u8> GlbFieldUse{0x1FFFD23};
// Also the joined-character mask: bit c set once character c has joined
// the party.
constexpr Global<u16> GlbEventFlagBits{0x1FFFD24};
// The field map's marker bits (bit i set: marker 85 + i may be shown),
// which are also the field-area visit bits (bit n: field area n + 1 has
// been visited).
constexpr Global<u32> GlbFGMapMarkBits{0x1FFFD28};
// The save identity: the slot of the game's own save (0xFF none) and the
// six clock bytes of its time stamp.
constexpr Global<u8> GLB_SaveIdent{0x1FFFD2C};  // [7]
constexpr Global<u8> GlbSaveClock{0x1FFFD2D};   // [6]: the identity's clock bytes
constexpr Global<u32> GlbStateWords{0x1FFFD34};  // [3]: the last field of the block

// The character number of the party member standing in battle slot n (0-5).
inline u32 GlbSlotChara(EeCtx* c, u32 n) {
    return GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(GlbBattleSlot.get(c, n)));
}

// ---- The stored layout -----------------------------------------------------------
//
// Each table below lists a record's fields (or the block's fields) in
// address order with the offset the stored format gives them: a field at
// another offset, two fields overlapping, a field not naturally aligned or
// one running past its record fails the build. Names that alias bytes
// listed elsewhere are checked after the tables.

// One field of a stored layout: where it lies, its bytes and alignment, and
// the offset the format gives it.
struct GlbSpan {
    u32 off, bytes, align, want;
};
template <class T>
constexpr GlbSpan glb_field(Field<T> f, u32 want, u32 n = 1) {
    return {f.off, (u32)sizeof(T) * n, (u32)sizeof(T), want};
}
template <class T>
constexpr GlbSpan glb_global(Global<T> g, u32 want, u32 n = 1) {
    return {g.addr, (u32)sizeof(T) * n, (u32)sizeof(T), want};
}
// A list of records or bytes inside a layout, given by its offset.
constexpr GlbSpan glb_list(u32 off, u32 want, u32 bytes, u32 align) { return {off, bytes, align, want}; }
// A whole table of the block map, with the place, record size and count the
// format gives it.
template <class T>
constexpr GlbSpan glb_table(u32 base, u32 size, u32 count) {
    return {T::BASE, T::SIZE * T::COUNT, 1, T::SIZE == size && T::COUNT == count ? base : ~0u};
}

// The fields lie in order at their offsets inside [begin, end), each aligned
// to its width at `base` + offset, record after record of `stride` bytes.
template <size_t N>
constexpr bool glb_layout_ok(const GlbSpan (&f)[N], u32 begin, u32 end, u32 base = 0, u32 stride = 0) {
    u32 next = begin;
    for (const GlbSpan& s : f) {
        if (s.off != s.want || s.off < next || s.bytes > end - s.off || s.off > end) return false;
        if ((base + s.off) % s.align || stride % s.align) return false;
        next = s.off + s.bytes;
    }
    return true;
}
template <class T, size_t N>
constexpr bool glb_record_layout_ok(const GlbSpan (&f)[N]) {
    return glb_layout_ok(f, 0, T::SIZE, T::BASE, T::COUNT > 1 ? T::SIZE : 0);
}
// Span a lies inside span b.
constexpr bool glb_inside(u32 a, u32 a_bytes, u32 b, u32 b_bytes) { return a >= b && a + a_bytes <= b + b_bytes; }

static_assert(GLB_WORK_AREA <= GLB_DATA && GLB_DATA + 0x23000 == GLB_WORK_AREA_END && GLB_DATA_SIZE == 142656);

// The block map and the fields outside the tables.
static_assert(glb_layout_ok(
    {
        glb_global(GlbMoney, 0x1FDD000),
        glb_global(GlbInventoryItem, 0x1FDD004, GLB_ITEMS),
        glb_global(GlbInventoryNum, 0x1FDD7B2, GLB_ITEMS),
        glb_global(GlbBattleSlot, 0x1FDDB89, GLB_SLOTS),
        glb_global(GlbVehicle, 0x1FDDB8F),
        glb_table<GlbPartyMemberRec>(0x1FDDB90, 12, 6),
        glb_table<GlbStockVrekRec>(0x1FDDBD8, 72, 45),
        glb_table<GlbPilotRec>(0x1FDE880, 120, 11),
        glb_table<GlbVrekRec>(0x1FDEDA8, 124, 11),
        glb_table<GlbItemRec>(0x1FDF2FC, 40, 983),
        glb_table<GlbUseItemRec>(0x1FE8C94, 6, 131),
        glb_table<GlbEquipRec>(0x1FE8FA8, 32, 440),
        glb_table<GlbPartsRec>(0x1FEC6A8, 20, 412),
        glb_table<GlbTechRec>(0x1FEE6D8, 34, 70),
        glb_table<GlbChargeRec>(0x1FEF024, 35, 111),
        glb_list(GlbBattleSetup::ADDR, 0x1FEFF52, GlbBattleSetup::SIZE, 2),
        glb_table<GlbEnemyKindRec>(0x1FEFFB0, 20, 270),
        glb_table<GlbEnemyPilotRec>(0x1FF14C8, 112, 270),
        glb_table<GlbEnemyVrekRec>(0x1FF8AE8, 100, 270),
        glb_global(GlbPlayHour, 0x1FFF460),
        glb_global(GlbPlayMin, 0x1FFF461),
        glb_global(GlbPlaySec, 0x1FFF462),
        glb_global(GlbEnemyMet, 0x1FFF463, GlbEnemyVrekRec::COUNT),
        glb_global(GlbFlag571, 0x1FFF571),
        glb_list(GlbMapKeepEntry.addr, 0x1FFF572, 1, 1),  // its low byte (see below)
        glb_global(GlbMsgSpeed, 0x1FFF573),
        glb_global(GlbShortcutKey, 0x1FFF574, 3),
        glb_global(GlbCursorMemory, 0x1FFF577),
        glb_global(GlbSoundMode, 0x1FFF578),
        glb_global(GlbMapNo, 0x1FFF57A),
        glb_global(GlbMapPos, 0x1FFF57C, 3),
        glb_global(GlbMapDir, 0x1FFF588, 3),
        glb_global(GlbShipPlace, 0x1FFF594, 6),
        glb_global(GlbSmallMapOn, 0x1FFF5AC),
        glb_global(GAME_ModeNow, 0x1FFF5AD),
        glb_global(GAME_ModeNext, 0x1FFF5AE),
        glb_global(GlbMapChangeReq, 0x1FFF5AF),
        glb_global(GlbMapChangeKind, 0x1FFF5B0),
        glb_global(GlbEventWords, 0x1FFF5B4, GLB_EVENT_WORDS),
        glb_global(GlbMapEntryNo, 0x1FFF870),
        glb_global(GlbKeptEntranceNo, 0x1FFF872),
        glb_global(GlbMapEntranceNo, 0x1FFF874),
        glb_global(GlbMapSound, 0x1FFF878, 2),
        glb_global(GlbMapTarget, 0x1FFF880, GLB_MAP_TARGETS),
        glb_global(GlbTownSelectBits, 0x1FFFB2C),
        glb_global(GlbFGMapPlaceBits, 0x1FFFB30),
        glb_global(GlbMapVisitBits, 0x1FFFB34, GLB_MAP_VISIT_WORDS),
        glb_global(GlbFlagC78, 0x1FFFC78),
        glb_global(GlbSubCursor, 0x1FFFC79, 6),
        glb_global(GlbBattleCmdCursor, 0x1FFFC7F, 12),
        glb_global(GlbBattleListCursorA, 0x1FFFC8C, 12),
        glb_global(GlbBattleListCursorB, 0x1FFFCA4, 12),
        glb_global(GlbBattleListCursorC, 0x1FFFCBC, 12),
        glb_global(GlbBattleListCursorD, 0x1FFFCD4, 12),
        glb_global(GlbItemListTop, 0x1FFFCEC),
        glb_global(GlbItemListCursor, 0x1FFFCEE),
        glb_table<GlbTechListMemory>(0x1FFFCF0, 4, 6),
        glb_global(GlbSelectCursorPairs, 0x1FFFD08, 8),
        glb_global(GlbFlagD18, 0x1FFFD18),
        glb_global(GlbEncountRate, 0x1FFFD1A),
        glb_global(GlbEncountTime, 0x1FFFD1C),
        glb_global(GlbEncountDist, 0x1FFFD1E),
        glb_global(GlbMapFlags, 0x1FFFD20, 4),
        glb_global(GlbEventFlagBits, 0x1FFFD24),
        glb_global(GlbFGMapMarkBits, 0x1FFFD28),
        glb_global(GLB_SaveIdent, 0x1FFFD2C, 7),
        glb_global(GlbStateWords, 0x1FFFD34, 3),
    },
    GLB_DATA, GLB_DATA + GLB_DATA_SIZE));
static_assert(GlbStateWords.at(3) == GLB_DATA + GLB_DATA_SIZE);  // the last field ends the block
// Names over bytes listed above.
static_assert(GlbMapKeepEntry.addr + 1 == GlbMsgSpeed.addr && GlbMapKeepEntryDef.addr == GlbShortcutKey.addr &&
              GlbShipRot.addr == GlbShipPlace.at(3) && GlbSaveClock.addr == GLB_SaveIdent.at(1) &&
              GlbColorListCursor.addr == GlbSelectCursorPairs.at(4) && GlbColorListTop.addr == GlbSelectCursorPairs.at(5) &&
              GlbSoundKeep.addr == GlbMapFlags.at(1) && GlbCollisionOff.addr == GlbMapFlags.at(2) &&
              GlbFieldUse.addr == GlbMapFlags.at(3));
// The event marks share the bytes of the last enemy unit records.
static_assert(glb_inside(GlbEventMark.addr, 1, GlbEnemyVrekRec::BASE, GlbEnemyVrekRec::SIZE * GlbEnemyVrekRec::COUNT));

// The small records of the block.
static_assert(glb_record_layout_ok<GlbPartyMemberRec>({
    glb_field(GlbPartyMemberRec::chara, 0),
    glb_field(GlbPartyMemberRec::charge, 1),
    glb_field(GlbPartyMemberRec::tp, 2),
    glb_field(GlbPartyMemberRec::hp, 4),
    glb_field(GlbPartyMemberRec::charJyotai, 6),
    glb_field(GlbPartyMemberRec::vrekJyotai, 8),
}));
static_assert(glb_layout_ok({glb_field(GlbEquipEntry::pos, 0), glb_field(GlbEquipEntry::item, 2)}, 0, GlbEquipEntry::SIZE));
static_assert(glb_layout_ok({glb_field(GlbEquipGridEntry::column, 0), glb_field(GlbEquipGridEntry::row, 2)}, 0,
                            GlbEquipGridEntry::SIZE));
static_assert(glb_record_layout_ok<GlbTechListMemory>({
    glb_field(GlbTechListMemory::top, 0),
    glb_field(GlbTechListMemory::cursor, 2),
}));
static_assert(glb_layout_ok(
    {
        glb_field(GlbBattleSetup::stage, 0),
        glb_field(GlbBattleSetup::kind, 1),
        glb_field(GlbBattleSetup::enemyNo, 2, GlbBattleSetup::ENEMIES),
        glb_field(GlbBattleSetup::escapeLock, 12),
        glb_list(GlbBattleSetup::slots, 14, GlbEnemySlotRec::SIZE * GlbEnemySlotRec::COUNT, 2),
    },
    0, GlbBattleSetup::SIZE, GlbBattleSetup::ADDR));
static_assert(GlbEnemySlotRec::COUNT == GlbBattleSetup::ENEMIES);
static_assert(glb_record_layout_ok<GlbEnemySlotRec>({
    glb_field(GlbEnemySlotRec::enemyNo, 0),
    glb_field(GlbEnemySlotRec::tp, 2),
    glb_field(GlbEnemySlotRec::hp, 4),
    glb_field(GlbEnemySlotRec::charge, 8),
    glb_field(GlbEnemySlotRec::charJyotai, 10),
    glb_field(GlbEnemySlotRec::vrekJyotai, 12),
}));

// The characters' and the stocked units' records.
static_assert(glb_record_layout_ok<GlbPilotRec>({
    glb_field(GlbPilotRec::name, 0, 14),
    glb_field(GlbPilotRec::level, 14),
    glb_field(GlbPilotRec::animVariant, 15),
    glb_field(GlbPilotRec::exp, 16),
    glb_field(GlbPilotRec::maxTp, 20),
    glb_field(GlbPilotRec::melee, 22),
    glb_field(GlbPilotRec::shooting, 24),
    glb_field(GlbPilotRec::reaction, 26),
    glb_field(GlbPilotRec::intelligence, 28),
    glb_field(GlbPilotRec::spirit, 30),
    glb_field(GlbPilotRec::techs, 32, 28),
    glb_field(GlbPilotRec::charges, 88, 14),
    glb_field(GlbPilotRec::growthType, 116),
    glb_field(GlbPilotRec::learnType, 117),
    glb_field(GlbPilotRec::flags, 118),
}));
static_assert(glb_record_layout_ok<GlbVrekRec>({
    glb_field(GlbVrekRec::name, 0, 18),
    glb_field(GlbVrekRec::levels, 18, 3),
    glb_field(GlbVrekRec::charge, 21),
    glb_field(GlbVrekRec::maxHp, 22),
    glb_field(GlbVrekRec::melee, 24),
    glb_field(GlbVrekRec::shooting, 26),
    glb_field(GlbVrekRec::armour, 28),
    glb_field(GlbVrekRec::speed, 30),
    glb_field(GlbVrekRec::gridW, 32),
    glb_field(GlbVrekRec::gridH, 33),
    glb_list(GlbVrekRec::equip, 34, GlbEquipEntry::SIZE * GlbEquipEntry::COUNT, 2),
    glb_list(GlbVrekRec::equipGrid, 58, GlbEquipGridEntry::SIZE * GlbEquipGridEntry::COUNT, 2),
    glb_field(GlbVrekRec::parts, 82, 10),
    glb_field(GlbVrekRec::colours, 102, 11),
    glb_field(GlbVrekRec::abilities, 116),
    glb_field(GlbVrekRec::unitWord, 120),
}));
static_assert(glb_record_layout_ok<GlbStockVrekRec>({
    glb_field(GlbStockVrekRec::name, 0, 18),
    glb_field(GlbStockVrekRec::levels, 18, 3),
    glb_field(GlbStockVrekRec::charge, 21),
    glb_field(GlbStockVrekRec::maxHp, 22),
    glb_field(GlbStockVrekRec::melee, 24),
    glb_field(GlbStockVrekRec::shooting, 26),
    glb_field(GlbStockVrekRec::armour, 28),
    glb_field(GlbStockVrekRec::speed, 30),
    glb_field(GlbStockVrekRec::parts, 32, 10),
    glb_field(GlbStockVrekRec::colours, 52, 11),
    glb_field(GlbStockVrekRec::abilities, 64),
    glb_field(GlbStockVrekRec::unitWord, 68),
}));

// The master tables.
static_assert(glb_record_layout_ok<GlbItemRec>({
    glb_field(GlbItemRec::name, 0, 30),
    glb_field(GlbItemRec::iconKind, 30),
    glb_field(GlbItemRec::itemClass, 31),
    glb_field(GlbItemRec::index, 32),
    glb_field(GlbItemRec::price, 36),
}));
static_assert(glb_record_layout_ok<GlbUseItemRec>({
    glb_field(GlbUseItemRec::useKind, 0),
    glb_field(GlbUseItemRec::itemKind, 1),
    glb_field(GlbUseItemRec::targetKind, 2),
    glb_field(GlbUseItemRec::effect, 3, 2),
    glb_field(GlbUseItemRec::usedUp, 5),
}));
static_assert(glb_record_layout_ok<GlbEquipRec>({
    glb_field(GlbEquipRec::chargeNeed, 0),
    glb_field(GlbEquipRec::power, 2),
    glb_field(GlbEquipRec::hitChance, 4),
    glb_field(GlbEquipRec::critBonus, 5),
    glb_field(GlbEquipRec::addedAilment, 6),
    glb_field(GlbEquipRec::addedChance, 7),
    glb_field(GlbEquipRec::paramChange, 8, 3),
    glb_field(GlbEquipRec::mountKind, 14),
    glb_field(GlbEquipRec::category, 15),
    glb_field(GlbEquipRec::pieceWord, 16),
    glb_field(GlbEquipRec::weaponDisplay, 20),
    glb_field(GlbEquipRec::value, 22, 2),
    glb_field(GlbEquipRec::classCheck, 26),
    glb_field(GlbEquipRec::hitsPerGroup, 27),
    glb_field(GlbEquipRec::shape, 28),
}));
static_assert(GlbEquipRec::effectSize.off == GlbEquipRec::value.at(0, 1) && GlbEquipRec::hits.off == GlbEquipRec::classCheck.off);
static_assert(glb_record_layout_ok<GlbPartsRec>({
    glb_field(GlbPartsRec::kind, 0),
    glb_field(GlbPartsRec::size, 1),
    glb_field(GlbPartsRec::hp, 2),
    glb_field(GlbPartsRec::charge, 4),
    glb_field(GlbPartsRec::melee, 6),
    glb_field(GlbPartsRec::shooting, 8),
    glb_field(GlbPartsRec::armour, 10),
    glb_field(GlbPartsRec::speed, 12),
    glb_field(GlbPartsRec::equipItem, 14),
    glb_field(GlbPartsRec::abilities, 16),
}));
static_assert(glb_record_layout_ok<GlbTechRec>({
    glb_field(GlbTechRec::name, 0, 24),
    glb_field(GlbTechRec::tpCost, 24),
    glb_field(GlbTechRec::kind, 25),
    glb_field(GlbTechRec::techKind, 26),
    glb_field(GlbTechRec::targetKind, 27),
    glb_field(GlbTechRec::effects, 28, 3),
    glb_field(GlbTechRec::statusKind, 31),
    glb_field(GlbTechRec::param, 32),
    glb_field(GlbTechRec::amountKind, 33),
}));
static_assert(glb_record_layout_ok<GlbChargeRec>({
    glb_field(GlbChargeRec::name, 0, 24),
    glb_field(GlbChargeRec::cost, 24),
    glb_field(GlbChargeRec::kind, 25),
    glb_field(GlbChargeRec::chargeKind, 26),
    glb_field(GlbChargeRec::targetKind, 27),
    glb_field(GlbChargeRec::effects, 28, 3),
    glb_field(GlbChargeRec::applyKind, 31),
    glb_field(GlbChargeRec::evadeClass, 32),
    glb_field(GlbChargeRec::param, 33),
    glb_field(GlbChargeRec::power, 34),
}));

// The enemy tables.
static_assert(glb_record_layout_ok<GlbEnemyKindRec>({
    glb_field(GlbEnemyKindRec::kind, 0),
    glb_field(GlbEnemyKindRec::vrekNo, 2),
    glb_field(GlbEnemyKindRec::pilotNo, 4),
    glb_field(GlbEnemyKindRec::dropA, 6),
    glb_field(GlbEnemyKindRec::dropB, 8),
    glb_field(GlbEnemyKindRec::dropRateA, 10),
    glb_field(GlbEnemyKindRec::dropRateB, 11),
    glb_field(GlbEnemyKindRec::exp, 12),
    glb_field(GlbEnemyKindRec::money, 14),
    glb_field(GlbEnemyKindRec::gaugeSelf, 16),
    glb_field(GlbEnemyKindRec::chargeMode, 17),
    glb_field(GlbEnemyKindRec::targetRule, 18),
    glb_field(GlbEnemyKindRec::behaviour, 19),
}));
static_assert(glb_record_layout_ok<GlbEnemyPilotRec>({
    glb_field(GlbEnemyPilotRec::name, 0, 14),
    glb_field(GlbEnemyPilotRec::animVariant, 14),
    glb_field(GlbEnemyPilotRec::maxTp, 16),
    glb_field(GlbEnemyPilotRec::melee, 18),
    glb_field(GlbEnemyPilotRec::shooting, 20),
    glb_field(GlbEnemyPilotRec::reaction, 22),
    glb_field(GlbEnemyPilotRec::intelligence, 24),
    glb_field(GlbEnemyPilotRec::spirit, 26),
    glb_field(GlbEnemyPilotRec::techs, 28, 28),
    glb_field(GlbEnemyPilotRec::charges, 84, 14),
}));
static_assert(glb_record_layout_ok<GlbEnemyVrekRec>({
    glb_field(GlbEnemyVrekRec::name, 0, 18),
    glb_field(GlbEnemyVrekRec::motionFlags, 18),
    glb_field(GlbEnemyVrekRec::startCharge, 19),
    glb_field(GlbEnemyVrekRec::maxHp, 20),
    glb_field(GlbEnemyVrekRec::melee, 24),
    glb_field(GlbEnemyVrekRec::shooting, 26),
    glb_field(GlbEnemyVrekRec::armour, 28),
    glb_field(GlbEnemyVrekRec::speed, 30),
    glb_field(GlbEnemyVrekRec::size, 32),
    glb_list(GlbEnemyVrekRec::equip, 34, GlbEquipEntry::SIZE * GlbEquipEntry::COUNT, 2),
    glb_field(GlbEnemyVrekRec::parts, 58, 10),
    glb_field(GlbEnemyVrekRec::colours, 78, 11),
    glb_field(GlbEnemyVrekRec::abilities, 92),
    glb_field(GlbEnemyVrekRec::unitWord, 96),
}));
