// The save-file writer's and the card scan's fixture: the image texts that
// name a save's directory and files, and a scripted card layer that answers
// each MC_ call with the next step of a script and records the calls.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "game/common/save/save_records.h"
#include "game/dll_main_calls.h"
#include "support/game/fmap/map_states/map_state_fixture.h"
#include "tests/game/common/save/save_texts.h"

class CardFixture : public MapStateFixture {
protected:
    enum Mc { GETDIR, MKDIR, DELETE, WRITE, READ };
    // A card directory entry the scripted listing fills in.
    struct Entry {
        std::string name;
        u32 size = 0;
        u8 sec = 0, min = 0, hour = 0, day = 0, month = 0;
        u16 year = 0;
    };
    // One scripted answer: the function expected and what it answers; a
    // listing's entries, a read's bytes.
    struct Step {
        Mc fn;
        s32 result;
        std::vector<Entry> entries = {};
        std::string data = {};
    };
    // One call that reached the scripted card.
    struct Call {
        Mc fn;
        std::string path;
        u32 a1, a2;
    };

    void SetUp() override {
        MapStateFixture::SetUp();
        if (HasFatalFailure()) return;
        put_texts();
        card(GETDIR, dll_main_calls.MC_GetDir.addr);
        card(MKDIR, dll_main_calls.MC_MkDir.addr);
        card(DELETE, dll_main_calls.MC_Delete.addr);
        card(WRITE, dll_main_calls.MC_Write.addr);
        card(READ, dll_main_calls.MC_Read.addr);
    }

    // The image's texts.
    static constexpr u32 TEXTS = TEST_DATA + 0x70000;
    void put_texts() { put_save_texts(c, SV, BASE, TEXTS); }

    // A valid save's six listed entries.
    static std::vector<Entry> save_files(u32 slot) {
        return {{"."}, {".."}, {"icon.sys", 964}, {"qorvel.ico", 0x6A96}, {save_dir_name(slot), 0xF200},
                {"summary.bin", 1024}};
    }

    std::deque<Step> script;
    std::vector<Call> card_calls;
    void answer(std::initializer_list<Step> steps) { script.insert(script.end(), steps); }

private:
    void card(Mc fn, u32 addr) {
        fake(addr, [this, fn](EeCtx* c) {
            Call call{fn, text(arg(c, 0)), arg(c, 1), arg(c, 2)};
            card_calls.push_back(call);
            if (script.empty()) {
                ADD_FAILURE() << "unscripted card call " << fn << " " << call.path;
                return ret(c, -2);
            }
            Step s = script.front();
            script.pop_front();
            EXPECT_EQ(s.fn, fn) << "card call " << card_calls.size() << " on " << call.path;
            if (fn == GETDIR && s.result > 0) {
                for (size_t i = 0; i < s.entries.size() && i < call.a1; i++) {
                    const Entry& e = s.entries[i];
                    u32 rec = call.a2 + McDirEntry::SIZE * (u32)i;
                    for (u32 k = 0; k < McDirEntry::SIZE; k++) wr8(c, rec + k, 0);
                    McDirEntry::second.set(c, rec, e.sec);
                    McDirEntry::minute.set(c, rec, e.min);
                    McDirEntry::hour.set(c, rec, e.hour);
                    McDirEntry::day.set(c, rec, e.day);
                    McDirEntry::month.set(c, rec, e.month);
                    McDirEntry::year.set(c, rec, e.year);
                    McDirEntry::size.set(c, rec, e.size);
                    put_text(rec + McDirEntry::name, e.name);
                }
            }
            if (fn == READ && s.result == 1)
                for (size_t k = 0; k < s.data.size() && k < call.a2; k++) wr8(c, call.a1 + (u32)k, (u8)s.data[k]);
            ret(c, s.result);
        });
    }
};
