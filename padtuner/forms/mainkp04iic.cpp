#include "padtuner/forms/kp04program.h"

int main(int argc, char** argv)
{
    return padtuner::runKp04Program(argc, argv, padtuner::BuildProfile::kp04iic());
}
