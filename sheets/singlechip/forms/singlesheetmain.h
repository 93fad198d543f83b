#pragma once
// The entry every single-chip sheet program calls; kept apart from the
// program object's header so that each program's main compiles in no time.

namespace sheets::singlechip {

// Creates the application and the program's forms, shows its sheet and runs
// the message loop; a start that fails returns 0 after the error is shown.
int singleSheetMain(int argc, char** argv, const char* program, int build);

} // namespace sheets::singlechip
