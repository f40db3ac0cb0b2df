// A fixture for the map menu's states and wrappers: every call word of a
// rows struct, and any function row a test names, points at a fake that
// logs the callee with its first four arguments and answers `answer[callee]`
// (0 unless set), after running `effect[callee]` when there is one (a poll
// writing its result into the work record, say).
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/game/tmap/town/town_fixture.h"

class MenuCallFixture : public TownFixture {
protected:
    using Args = std::array<s32, 4>;
    struct Call {
        std::string callee;
        Args a;
    };
    std::vector<Call> log;
    std::map<std::string, s32> answer;
    std::map<std::string, std::function<void(EeCtx*)>> effect;

    // How many arguments each callee takes (the log keeps those, 0 for the
    // rest of the four); a callee not named takes none.
    static int arity(const std::string& callee) {
        static const std::map<std::string, int> n = {
            {"MSF_MsgOn", 2}, {"MSF_MsgOff", 1}, {"MSF_MsgSetFlag", 3}, {"MSF_MsgGetStatus", 1},
            {"description routine", 2}, {"item detail key routine", 1}, {"item detail window opening", 4},
            {"ShopMenu_Open", 3}, {"ShopMenu_Suspend", 1}, {"ShopMenu_Bright", 1}, {"ShopMenu_Disp", 1},
            {"ItemList_Open", 4}, {"ItemList_SuspendOff", 1}, {"ItemList_SetBright", 1}, {"Kakunin2_Open", 4},
            {"CreditWindow_Open", 2}, {"CreditWindow_SetCredit", 2}, {"CreditWindow_SetBright", 2},
            {"CreditWindow_Close", 1}, {"TownNaibu_GetBuyPrice", 2}, {"TownNaibu_BuyItem", 3},
            {"TownNaibu_GetSellPrice", 2}, {"TownNaibu_GetStockUnitSellPrice", 1}, {"TownNaibu_SellItem", 3},
            {"TownNaibu_SellStokcUnit", 1}, {"TownNaibu_TopMenuSelectChk", 4}, {"MNMF_ShopEntryOpen", 2},
            {"MNMF_ItemDetailSwitch", 3}, {"MNMF_CreditWindowSwitch", 2}, {"MNMF_ItemListPoll", 1},
            {"MNMF_ItemNumPoll", 1}, {"MNMF_KakuninPoll", 1}, {"MNMF_TopMenuPoll", 1}, {"MNMF_TopMenuHelp", 1},
            {"MNMF_TopMenuClose", 1}, {"MNMF_GetItemHelpMsg", 1},
        };
        auto i = n.find(callee);
        return i == n.end() ? 0 : i->second;
    }
    // "ShopMenu_Suspend second call word in MNMF_ShopTop" -> "ShopMenu_Suspend".
    static std::string callee_of(const char* row) {
        std::string n = row;
        n = n.substr(0, n.find(" call word in "));
        for (const char* nth : {" second", " third", " fourth", " fifth"}) {
            size_t len = std::strlen(nth);
            if (n.size() > len && n.compare(n.size() - len, len, nth) == 0) n.resize(n.size() - len);
        }
        return n;
    }
    std::function<void(EeCtx*)> logger(const std::string& callee) {
        return [this, callee](EeCtx* c) {
            Args a{};
            for (int i = 0; i < arity(callee); i++) a[i] = (s32)arg(c, i);
            log.push_back({callee, a});
            if (auto e = effect.find(callee); e != effect.end()) e->second(c);
            auto v = answer.find(callee);
            ret(c, v == answer.end() ? 0 : v->second);
        };
    }
    // Every call word among the rows.
    template <class R>
    void hook_calls(const MapStateLayout& L, const R& rows) {
        for (const Off& r : std::bit_cast<std::array<Off, sizeof(R) / sizeof(Off)>>(rows))
            if (std::strstr(r.name, " call word in ")) hook(L, r, logger(callee_of(r.name)));
    }
    // A function of the image, logged under its row's name.
    void log_row(const MapStateLayout& L, const Off& row) { fake(at_in(L, row), logger(row.name), row.name); }
    // The message window's routines.
    void log_messages(const MapStateLayout& L) {
        for (const Off* r : {&L.msg_on, &L.msg_off, &L.set_flag, &L.get_status}) log_row(L, *r);
    }

    std::vector<Args> calls_of(const std::string& callee) const {
        std::vector<Args> v;
        for (const Call& k : log)
            if (k.callee == callee) v.push_back(k.a);
        return v;
    }
    std::vector<std::string> callees() const {
        std::vector<std::string> v;
        for (const Call& k : log) v.push_back(k.callee);
        return v;
    }
    // The messages shown, as offsets from the work's message base.
    std::vector<s32> messages(s32 base) const {
        std::vector<s32> v;
        for (const Args& a : calls_of("MSF_MsgOn")) v.push_back(a[1] - base);
        return v;
    }
};
