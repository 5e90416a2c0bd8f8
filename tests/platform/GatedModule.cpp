// A module for the loader's tests whose loading holds until the test lets it go, as a module
// bringing in many libraries holds for a while. SONDRIX_TEST_MODULE_GATE names two descriptors:
// the module's constructor writes a byte to the second once the load has begun, then waits for
// a byte (or the end) on the first.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" {
__attribute__((visibility("default"))) int gated_module_loads = 0;
__attribute__((visibility("default"))) long gated_module_loader = 0; // the loading thread's id
}

namespace {

struct Gate
{
    Gate()
    {
        ++gated_module_loads;
        gated_module_loader = syscall(SYS_gettid);
        int held = -1;
        int begun = -1;
        const char* gate = std::getenv("SONDRIX_TEST_MODULE_GATE");
        if (!gate || std::sscanf(gate, "%d %d", &held, &begun) != 2)
            return;
        const char byte = 'b';
        if (write(begun, &byte, 1) != 1)
            return;
        char answer = 0;
        while (read(held, &answer, 1) < 0 && errno == EINTR) {
        }
    }
};

const Gate gate;

} // namespace
