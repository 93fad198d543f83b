#include "rigdesk/shell/maskoptionhook.h"

namespace rigdesk {

void buildmaskoption(RigdeskState& state)
{
    // Does nothing until the mask-option generation is linked in here.
    (void)state;
}

} // namespace rigdesk
