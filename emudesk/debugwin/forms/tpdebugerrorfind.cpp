/*
 * Builds the find form that opens with "error" as its search text; the searching itself is done by
 * ListingFindForm.
 */
#include "emudesk/debugwin/forms/tpdebugerrorfind.h"

namespace emudesk {

namespace {
// Values are matched to the fields of ListingFindNames by position, so their order must follow
// that struct.
const ListingFindNames kErrorFindNames = {
    "pdebugerrorfind",
    "Find error in the right side of Program Sheet",
    514,
    190,
    "beginfinderroraddresstext",
    "pleaseentertheerrortexttext",
    "debugerrorfindstartaddress",
    "debugerrorfindtextedit",
    "debugfinderrorbutton",
    "debugfinderrorbackbutton",
    "error",
    "debugerrorfindthread",
};
} // namespace

Tpdebugerrorfind::Tpdebugerrorfind(Tpprogram& program, korvan::Prompter& prompter, QWidget* parent)
    : ListingFindForm(kErrorFindNames, program, prompter, parent)
{
}

} // namespace emudesk
