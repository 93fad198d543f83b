/*
 * Supplies the general find form with its object names, texts, size and initial search text "0";
 * ListingFindForm does the searching.
 */
#include "emudesk/debugwin/forms/tpdebugfind.h"

namespace emudesk {

namespace {
// Filled by position: 521 is the width, 189 the height.
const ListingFindNames kFindNames = {
    "pdebugfind",
    "Find in the right side of Program Sheet",
    521,
    189,
    "beginfindaddresstext",
    "pleaseenterthetexttext",
    "debugfindstartaddress",
    "debugfindtextedit",
    "debugfindbutton",
    "debugfindbackbutton",
    "0",
    "debugfindthread",
};
} // namespace

Tpdebugfind::Tpdebugfind(Tpprogram& program, korvan::Prompter& prompter, QWidget* parent)
    : ListingFindForm(kFindNames, program, prompter, parent)
{
}

} // namespace emudesk
