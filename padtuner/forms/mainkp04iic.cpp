/*
 * Hands the kp04iic profile to the shared program entry, whose event-loop result becomes the exit
 * code.
 */
#include "padtuner/forms/padprogram.h"

int main(int argc, char** argv)
{
    return padtuner::runPadProgram(argc, argv, padtuner::BuildProfile::kp04iic());
}
