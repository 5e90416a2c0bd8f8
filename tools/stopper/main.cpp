// Galtrop: ends the start-up accelerator. No arguments; reports on the standard output and
// always exits with 0.

#include "tools/stopper/ProcessStopper.h"

#include <iostream>

#include <unistd.h>

int main()
{
    stopper::terminateByName(platform::ProcessList(), stopper::kAcceleratorName, ::getuid(),
                             std::cout);
    return 0;
}
