#pragma once
// Every window class of emudesk, for code that reaches the windows through
// the Emudesk object.
#include "emudesk/asm8/forms/asm8windows.h"
#include "emudesk/debugwin/forms/cwindows.h"
#include "emudesk/debugwin/forms/debugwindows.h"
#include "emudesk/debugwin/forms/tpmemory.h"
#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/debugwin/forms/tpregister.h"
#include "emudesk/debugwin/forms/tptrace.h"
#include "emudesk/icelink/forms/icewindows.h"
#include "emudesk/shell/forms/emudesk.h"
#include "emudesk/shell/forms/shellwindows.h"
#include "emudesk/shell/forms/tpconfigure.h"
#include "emudesk/shell/forms/tpembeddedselect.h"
#include "emudesk/shell/forms/tperrorice.h"
#include "emudesk/shell/forms/tplistfile.h"
#include "emudesk/shell/forms/tpmainwin.h"
#include "emudesk/targetemu/forms/targetwindows.h"
