// The rows of the panel toolkit: the panel task, the panels' prims and their pad input.
#pragma once
#include "game/guest.h"

struct HaichiToolkitRows {
    // The toolkit's functions (openpanel, closepanel, deactivatepanel and
    // activatepanel are the editor's rows of HaichiPanelFuncRows).
    Off execpanels{"execpanels"};  // the panel task's entry
    Off execpanel{"execpanel"};    // one panel's pass
    Off makepanelprim{"makepanelprim"};
    Off freepanelprim{"freepanelprim"};
    Off ispanelclosed{"ispanelclosed"};
    Off padlistlabelpg{"padlistlabelpg"};
    Off padlistlabel{"padlistlabel"};
    Off padlistindex{"padlistindex"};
    Off padnumdigit{"padnumdigit"};

    // Globals of the toolkit.
    Off panellist{"panellist"};  // u32: the newest open panel, 0 when none is open
    Off paneltask{"paneltask"};  // u32: the panel task's record, 0 until the first open

    // The kind tables, indexed by kind - 1 for the kinds 1 to 5.
    Off kindbodies{"panel kind bodies"};      // u32[5]: the body drawing a panel of the kind
    Off kindinputs{"panel kind inputs"};      // u32[5]: the kind's pad input routine
    Off kindwidths{"panel kind widths"};      // s16[5]: the default width in cells
    Off kindprimrules{"panel kind prim rules"};  // u32[5]: makepanelprim's jump words of the prim count

    // execpanel's jump table over the panel state 0 to 4 and its labels.
    Off execpanel_states{"execpanel state table"};  // u32[5]
    Off execpanel_closed{"execpanel closed case"};    // state 0: nothing
    Off execpanel_opened{"execpanel opened case"};    // state 1: becomes open
    Off execpanel_open{"execpanel open case"};        // state 2: input and body
    Off execpanel_release{"execpanel release case"};  // state 3: prims released, then unlinked
    Off execpanel_unlink{"execpanel unlink case"};    // state 4: unlinked
    // makepanelprim's labels of the prim count rules.
    Off makepanelprim_rows{"makepanelprim item rows rule"};  // primcount = rows + 1
    Off makepanelprim_ten{"makepanelprim ten prims rule"};   // primcount = 10
};
