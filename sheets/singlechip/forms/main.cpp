// A single-chip sheet program: its name and build come from the build list.
#include "sheets/singlechip/forms/singlesheetmain.h"

int main(int argc, char** argv)
{
    return sheets::singlechip::singleSheetMain(argc, argv, KORVAN_SHEET_PROGRAM, KORVAN_SHEET_BUILD);
}
