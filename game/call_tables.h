// The call tables: how translated code reaches a function of the main
// executable whose guest address is not known. A callee with a guest
// address is called by that address; one without is an entry of a table,
// the main executable's own (game/main/core/game_calls.h) or the overlays'
// (game/dll_main_calls.h), which a test may point at a fake. An entry
// whose function is not translated yet is the one stop below, which names
// it; when the function lands, its entry's line points at it.
#pragma once
#include <cstddef>

#include "game/guest.h"

// A name as a template argument, for the stop of each entry.
template <size_t N>
struct CallName {
    char text[N];
    constexpr CallName(const char (&s)[N]) {
        for (size_t i = 0; i < N; i++) text[i] = s[i];
    }
};

// Every stop made from the template below leaves a record of itself with
// the name it stops with, so that a check tells a stop from a body by the
// value of an entry, however its line was written (call_stop_name).
struct CallStopRecord {
    GuestFn fn;
    const char* name;
    const CallStopRecord* next;
    static inline const CallStopRecord* head = nullptr;
    CallStopRecord(GuestFn f, const char* n) : fn(f), name(n), next(head) { head = this; }
};
template <CallName Name>
void not_translated_stop(EeCtx* c);
template <CallName Name>
inline const CallStopRecord not_translated_record{not_translated_stop<Name>, Name.text};
template <CallName Name>
void not_translated_stop(EeCtx* c) {
    (void)&not_translated_record<Name>;  // the record exists wherever its stop does
    rt_fatal(c, "%s is not translated yet", Name.text);
}
// The name of the function that `fn` stands in for when it is one of the
// stops above, else null.
inline const char* call_stop_name(GuestFn fn) {
    for (const CallStopRecord* r = CallStopRecord::head; r; r = r->next)
        if (r->fn == fn) return r->name;
    return nullptr;
}
// The entry of a function not translated yet: X(LDVREK_Init, NOT_TRANSLATED(LDVREK_Init)).
#define NOT_TRANSLATED(name) not_translated_stop<#name>
