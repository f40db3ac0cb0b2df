// The fixture of the placement editor's step tests: the work record in guest
// memory, the field task's record pointer and the player work reached
// through their relocated pairs, the game's pad words, the selected entry,
// the names of the rows called, and the image's inner jump tables of the
// entry commands, the environment lines and the filter bytes. The lookups
// and references of the other files answer 0 unless a test gives them
// behaviour; the two text file writers answer 1, written.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/fmap/field/field_records.h"
#include "game/main/core/game_pad.h"
#include "state_table.h"
#include "support/game/haichi/haichi_fixture.h"

class PlacementSteps : public HaichiFixture {
protected:
    static constexpr u32 WORK = 0x480000, RECPTR = 0x480010, REC = 0x480100, FWORK = 0x480200,
                         PLAYER = 0x480400, MARKER = 0x481000;

    void SetUp() override {
        HaichiFixture::SetUp();
        put_inner_tables(c, L);
        for (const Off* r : {&L.insertmref, &L.removemref, &L.readlfilterfile, &L.getflt2index, &L.setlistcursor})
            answer_value(*r, 0);
        for (const Off* r : {&L.writemaptbltxt, &L.writehaichitxt}) answer_value(*r, 1);  // written
        put_pair(at(L.FMAP_taskRecPtr_hi), at(L.FMAP_taskRecPtr_lo), RECPTR);
        put_pair(at(L.FMAP_PlayerWork_hi), at(L.FMAP_PlayerWork_lo), PLAYER);
        HaichiLayout copy = L;
        size_t n = 0;
        const Off* rows = overlay_fixture::layout_rows(copy, n);
        for (size_t i = 0; i < n; i++)
            if (overlay_fixture::function_like(rows[i])) names_[overlay_fixture::BASE + rows[i].off] = rows[i].name;
    }

    u32 self() const { return at(L.haichitask); }
    u8 mode() { return HaichiWork::mode.get(c, WORK); }
    void set_mode(u8 m) { HaichiWork::mode.set(c, WORK, m); }
    // A field task whose work's area word is `area_ref`, or none.
    void field_task(bool on, u32 area_ref = 0x12) {
        st<u32>(c, RECPTR, on ? REC : 0);
        st<u32>(c, REC + 4, FWORK);
        FMAP_TaskWork::areaHandle.set(c, FWORK, (s32)area_ref);
    }
    void pad(u16 trg, u16 hold = 0, u16 rep = 0) {
        SYS_PadTrg.set(c, 0, trg);
        SYS_PadHold.set(c, 0, hold);
        SYS_PadRep.set(c, 0, rep);
    }
    void select(u32 i) { st<u32>(c, at(L.haichisel), i); }
    u32 entry(u32 i) const { return HaichiTable::entry(TABLE, i); }
    float player(u32 i) { return FMAP_PlayerWork::pos.get(c, PLAYER, i); }
    float facing() { return FMAP_PlayerWork::rot.get(c, PLAYER, 1); }
    // The marker lookup: the record for keys (-1, 1100, -1) and (-1, 1, -1).
    void marker(u32 first, u32 second = 0) {
        answer(L.FMAP_getNpcData, [first, second](EeCtx* c) { ret(c, arg<s16>(c, 1) == 1100 ? first : second); });
    }
    // The rows called since `from`, by name.
    std::vector<std::string> trace(size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < calls.size(); i++) {
            auto it = names_.find(calls[i].addr);
            out.push_back(it == names_.end() ? "?" : it->second);
        }
        return out;
    }
    std::vector<u32> args0(const Off& row) const {
        std::vector<u32> out;
        for (const FakeCall& k : row_calls(row)) out.push_back((u32)k.a[0]);
        return out;
    }

private:
    std::map<u32, std::string> names_;
};
