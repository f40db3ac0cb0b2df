// The unit model builder's fixture: a scripted disc read queue and FIFO
// memory under the 3-D layer's fakes, the builder's file tables filled
// with numbers that tell the files apart, and every unit record empty.
// The builder's own tests and the hangar's road through its windows run
// over it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/tmap/town/unit_builder.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace unit_builder_fixture {
using W = MakeVREKWork;
constexpr u16 NONE = 0xFFFF, REMOVE = 0xFFFE;
constexpr u16 ANIM = 15960;

// File numbers of the fixture's tables: body item p reads model 1000 + p
// and textures 3000 + 40p + colour; inner part 351 + r model 2000 + r and
// textures 15000 + 40r; equipment row r model 8000 + r and textures
// 16000 + 20r.
inline u16 body_model(u16 p) { return (u16)(1000 + p); }
inline u16 body_tex(u16 p, u8 colour) { return (u16)(3000 + 40 * p + colour); }
inline u16 weapon_model(u16 p) { return (u16)(2000 + p - 351); }
inline u16 weapon_tex(u16 p, u8 colour) { return (u16)(15000 + 40 * (p - 351) + colour); }
inline u16 equip_model(u32 row) { return (u16)(8000 + row); }
inline u16 equip_tex(u32 row, u8 colour) { return (u16)(16000 + 20 * row + colour); }

class UnitBuilderFixture : public TownListFixture {
protected:
    // The synthetic FIFO blocks, 0x100 bytes each; a merged file's member
    // n at +0x40 + 0x10n.
    static constexpr u32 BLOCKS = 0x1ED0000, BLOCK_BYTES = 0x100, MAX_BLOCKS = 64;
    static constexpr u32 WORK = 0x1ECA000;
    static constexpr s32 BASE_MODEL = 5;
    static constexpr u8 JOINTS[3] = {21, 22, 23};

    // ---- The read queue and FIFO memory ----
    struct Read {
        u16 file;
        bool cancelled = false;
    };
    std::map<s32, Read> requests;  // by request index, 0-9
    std::set<u16> hold;            // reads of these files stay pending
    std::map<u16, s32> ends;       // a read of this file ends with this answer, not 1
    std::set<u16> refuse;          // the queue refuses these files (-2)
    int full = 0;                  // the next requests find the queue full (-1)
    int cancel_refusals = 0;       // cancels answered 0 first
    struct Block {
        u16 file;
        int lock = 1, keep = 1;
    };
    std::map<u32, Block> blocks;
    u32 next_block = 1;
    std::vector<u16> reads, cancels;
    // What the entries' geometry steps were asked: {entry, key}.
    std::vector<std::pair<u32, u16>> added, removed;

    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        b3d_fakes();
        read_queue_fakes();
        for (u32 a : {dll_main_calls.B3D_JointModel.addr, dll_main_calls.B3D_RemoveChildModel.addr,
                      dll_main_calls.B3D_RemoveGeometry.addr, dll_main_calls.B3D_DelTextureDictionary.addr,
                      dll_main_calls.B3D_SetAnimation.addr, dll_main_calls.B3D_DelAnimation.addr})
            fake(a);
        fake(dll_main_calls.B3D_SetTextureDictionary.addr, [](EeCtx* c) { ret(c, arg<s32>(c, 1)); });
        fake(dll_main_calls.B3D_CloneModel.addr, [this](EeCtx* c) {
            s32 n = arg<s32>(c, 1);
            live.models.insert(n);
            B3DModel::scene.set(c, model(n), -1);
            B3DModel::flags.set(c, model(n), 0);
            ret(c, n);
        });
        fake(addr_of::B3D_GetAnimationDuration, [](EeCtx* c) { ret(c, 30.0f); });
        fake(at_in(T, T.MakeVREK_AddPartsGeometry), [this](EeCtx* c) {
            u32 k = arg<u8>(c, 1);
            added.push_back({k, W::pending.get(c, arg(c, 0), k)});
            live.models.erase(13);
        });
        fake(at_in(T, T.MakeVREK_RemovePartsGeometry), [this](EeCtx* c) {
            u32 k = arg<u8>(c, 1);
            removed.push_back({k, W::installed.get(c, arg(c, 0), k)});
        });

        st<s32>(c, at_in(T, T.MakeVREK_BaseModel), BASE_MODEL);
        for (u32 p = 0; p < 200; p++) file_row(T.MakeVREK_BodyFileTable, p, body_model((u16)p), body_tex((u16)p, 0));
        for (u32 r = 0; r < 20; r++)
            file_row(T.MakeVREK_WeaponFileTable, r, weapon_model((u16)(351 + r)), weapon_tex((u16)(351 + r), 0));
        file_row(T.MakeVREK_WeaponFileTable, 2, 0xFFFF, 0);  // item 353 has no model
        for (u32 r = 0; r <= 445; r++) file_row(T.MakeVREK_EquipFileTable, r, equip_model(r), equip_tex(r, 0));
        for (u32 j = 0; j < 3; j++) wr8(c, at_in(T, T.MakeVREK_LightJointTable) + j, JOINTS[j]);
        for (const Off* t : {&T.MakeVREK_CharaUnitNoErrorText, &T.MakeVREK_StockUnitNoErrorText, &T.MakeVREK_RefleshErrorText})
            put_text(at_in(T, *t), "bad unit %d");

        for (u32 u = 0; u < GlbVrekRec::COUNT; u++) {
            u32 rec = GlbVrekRec::at(u);
            for (u32 k = 0; k < 10; k++) GlbVrekRec::parts.set(c, rec, k, NONE);
            for (u32 j = 0; j < 11; j++) GlbVrekRec::colours.set(c, rec, j, (u8)j);
            for (u32 e = 0; e < 6; e++) equip(u, e, NONE, NONE);
        }
        for (u32 s = 0; s < GlbStockVrekRec::COUNT; s++) {
            u32 rec = GlbStockVrekRec::at(s);
            for (u32 k = 0; k < 10; k++) GlbStockVrekRec::parts.set(c, rec, k, NONE);
            for (u32 j = 0; j < 11; j++) GlbStockVrekRec::colours.set(c, rec, j, (u8)(20 + j));
        }
        // Inner part 351 is of weapon kind 8, 352 of kind 3.
        part_kind(351, 8);
        part_kind(352, 3);
    }

    void file_row(const Off& table, u32 row, u16 model_file, u16 tex_base) {
        wr16(c, at_in(T, table) + 4 * row, model_file);
        wr16(c, at_in(T, table) + 4 * row + 2, tex_base);
    }
    void part_kind(u16 item, u8 kind) {
        GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)(item - 300));
        GlbPartsRec::kind.set(c, GlbPartsRec::at((u16)(item - 300)), kind);
    }
    void equip(u32 chara, u32 e, u16 code, u16 item) {
        u32 entry = GlbEquipEntry::at(GlbVrekRec::at(chara) + GlbVrekRec::equip, e);
        GlbEquipEntry::pos.set(c, entry, code);
        GlbEquipEntry::item.set(c, entry, item);
    }
    void lights(u16 body, u8 a, u8 b, u8 d) {
        u32 row = at_in(T, T.MakeVREK_LightTable) + 3 * body;
        wr8(c, row, a), wr8(c, row + 1, b), wr8(c, row + 2, d);
    }
    // A character's unit record: its part items by part index.
    void chara_parts(u32 chara, std::initializer_list<std::pair<u32, u16>> parts) {
        for (auto [i, p] : parts) GlbVrekRec::parts.set(c, GlbVrekRec::at(chara), i, p);
    }

    void read_queue_fakes() {
        fake(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) {
            u16 file = arg<u16>(c, 0);
            EXPECT_EQ(arg<u32>(c, 1) & 0xF, 4u);
            EXPECT_EQ(arg<s32>(c, 2), -1);
            if (full > 0) return full--, ret(c, -1);
            if (refuse.count(file)) return ret(c, -2);
            for (s32 i = 0; i < 10; i++)
                if (!requests.count(i)) {
                    requests[i] = {file};
                    reads.push_back(file);
                    return ret(c, i);
                }
            ret(c, -1);
        });
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) {
            auto r = requests.find(arg<s32>(c, 0));
            if (r == requests.end()) return ret(c, -1);
            u16 file = r->second.file;
            if (hold.count(file) || r->second.cancelled) return ret(c, 0);
            requests.erase(r);
            if (ends.count(file)) return ret(c, ends[file]);
            load(file);
            ret(c, 1);
        });
        fake(addr_of::DISC_ReadCancel, [this](EeCtx* c) {
            auto r = requests.find(arg<s32>(c, 0));
            if (r == requests.end()) return ret(c, -1);
            if (cancel_refusals > 0) return cancel_refusals--, ret(c, 0);
            r->second.cancelled = true;
            cancels.push_back(r->second.file);
            ret(c, 1);
        });
        fake(dll_main_calls.DISC_CancelChk.addr, [this](EeCtx* c) {
            auto r = requests.find(arg<s32>(c, 0));
            if (r == requests.end()) return ret(c, -1);
            if (!r->second.cancelled) return ret(c, 0);
            requests.erase(r);
            ret(c, 1);
        });
        fake(addr_of::DISC_GetFifoId, [](EeCtx* c) {
            u32 f = arg<u16>(c, 0);
            ret(c, f > 26000 ? -1 : (s32)(f + 26000));
        });
        fake(addr_of::FIFO_GetHandle, [this](EeCtx* c) {
            s32 key = arg<s32>(c, 0);
            for (auto& [id, b] : blocks)
                if (b.file + 26000 == key && b.lock > 0) return ret(c, id);
            ADD_FAILURE() << "no block holds key " << key;
            ret(c, 0);
        });
        fake(addr_of::FIFO_GetAddress, [](EeCtx* c) { ret(c, BLOCKS + BLOCK_BYTES * arg(c, 0)); });
        fake(dll_main_calls.FIFO_UnLockMemory.addr, [this](EeCtx* c) {
            auto b = blocks.find(arg(c, 0));
            ASSERT_NE(b, blocks.end()) << "unlock of a free block";
            b->second.lock--;
        });
        fake(addr_of::FIFO_OpenMemory, [this](EeCtx* c) {
            auto b = blocks.find(arg(c, 0));
            ASSERT_NE(b, blocks.end()) << "open of a free block";
            if (b->second.keep > 0) b->second.keep--;
            if (b->second.lock <= 0 && b->second.keep == 0) blocks.erase(b);
        });
    }
    // A file read into a block of its own (merged members at +0x40 + 0x10n).
    u32 load(u16 file) {
        u32 id = next_block++;
        EXPECT_LT(id, MAX_BLOCKS);
        blocks[id] = {file};
        for (u32 n = 0; n < 8; n++) wr32(c, block_addr(id) + 12 + 4 * n, 0x40 + 0x10 * n);
        return id;
    }
    static u32 block_addr(u32 id) { return BLOCKS + BLOCK_BYTES * id; }
    // What the queue and FIFO memory still hold, "" when nothing.
    std::string held() const {
        std::string s;
        for (auto& [i, r] : requests) s += "request " + std::to_string(r.file) + "; ";
        for (auto& [id, b] : blocks) s += "block " + std::to_string(b.file) + "; ";
        return s;
    }
    size_t reads_of(u16 file) const { return (size_t)std::count(reads.begin(), reads.end(), file); }

    // ---- The builder ----
    s32 start() { return run_in(T, T.MakeVREK_TaskStart, {120}); }
    s32 stat() { return run_in(T, T.MakeVREK_GetStat); }
    u32 task() { return rd32(c, at_in(T, T.MakeVREK_TaskRec)); }
    u32 work() { return work_of(task()); }
    s32 chara(u32 n) { return run_in(T, T.MakeVREK_SetCharaUnitNo, {n}); }
    s32 stock(u32 n) { return run_in(T, T.MakeVREK_SetStockUnitNo, {n}); }
    // Passes until the builder reports a complete unit (at most `max`);
    // the status after each pass.
    std::vector<s32> until_ready(int max = 8) {
        std::vector<s32> s;
        for (int i = 0; i < max && (s.empty() || s.back() != 1); i++) pass(), s.push_back(stat());
        return s;
    }
    std::vector<s32> passes(int n) {
        std::vector<s32> s;
        for (int i = 0; i < n; i++) pass(), s.push_back(stat());
        return s;
    }
    std::vector<u32> arg_list(u32 addr, int k = 0) const {
        std::vector<u32> v;
        for (const FakeCall& f : calls_to(addr)) v.push_back((u32)f.a[k]);
        return v;
    }
};
}  // namespace unit_builder_fixture
