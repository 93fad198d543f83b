#pragma once
// The target-emulation windows created at start-up: the 72-key matrix, the
// ICE LCD window and the LCD graph, each in its own header.
#include "chip/lcdgraph/forms/lcdgraphwindow.h"
#include "emudesk/targetemu/forms/tkeypad.h"
#include "emudesk/targetemu/forms/tpmainlcd.h"
