#pragma once
// "Find in the right side of Program Sheet": searches the program window's
// listing for a text, forward or backward from a start line. The Program
// window's "Find" button shows it; the stop display and a listing click move
// its start line.
#include "emudesk/debugwin/forms/listingfindform.h"

namespace emudesk {

class Tpdebugfind : public ListingFindForm {
    Q_OBJECT
public:
    Tpdebugfind(Tpprogram& program, korvan::Prompter& prompter, QWidget* parent = nullptr);
};

} // namespace emudesk
