#pragma once
// The windows of the ROM conversions live with the conversions.
#include "rigdesk/builders/forms/conversionwindows.h"
