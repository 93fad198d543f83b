#include "emudesk/targetemu/forms/targetwindows.h"
