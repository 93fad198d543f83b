#pragma once
// "Find error in the right side of Program Sheet": the twin of the find form
// with "error" as its preset text, shown by the Program window's hidden
// "Find error" button and menu item.
#include "emudesk/debugwin/forms/listingfindform.h"

namespace emudesk {

class Tpdebugerrorfind : public ListingFindForm {
    Q_OBJECT
public:
    Tpdebugerrorfind(Tpprogram& program, korvan::Prompter& prompter, QWidget* parent = nullptr);
};

} // namespace emudesk
