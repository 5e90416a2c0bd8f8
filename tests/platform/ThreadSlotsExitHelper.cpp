// Loads the thread-slots module and takes its TLS block for the main thread where the sanitizer
// runtime of GCC 12 misreads the bytes before a block: 16 bytes past a page. Keeps a block of its
// own only in that TLS, and with "leak" also loses one, then ends with the leak check at exit.
// Logs the block's offset in its page. Arguments: the module's file, then "leak" or "keep".
// Exit status 0 when the program ended as it should; the leak check's own otherwise.

#include <QtDebug>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <vector>

namespace {

constexpr std::uintptr_t kPage = 4096;
// The allocator's header in front of each block it hands out.
constexpr std::uintptr_t kHeader = 16;
// The block size of the module's TLS and of the blocks that lead up to it: one size class.
constexpr std::size_t kBlockSize = 2 * sizeof(void*);
// Blocks of one size class come one after another; more than a page of them means they do not.
constexpr int kMostLeadingBlocks = 1000;

// Blocks that lead up to the end of a page; reachable until the end.
std::vector<void*>& leadingBlocks()
{
    static auto* blocks = new std::vector<void*>;
    return *blocks;
}

// Takes blocks of the TLS block's size until one ends a page, so that the next (the TLS
// block) starts the next page, 16 bytes in; whether one did.
bool fillToTheEndOfAPage()
{
    leadingBlocks().reserve(kMostLeadingBlocks);
    for (int i = 0; i < kMostLeadingBlocks; ++i) {
        void* block = std::malloc(kBlockSize);
        leadingBlocks().push_back(block);
        if (reinterpret_cast<std::uintptr_t>(block) % kPage == kPage - kHeader)
            return true;
    }
    return false;
}

void* volatile s_lost = nullptr;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        qWarning() << "cannot load the module:" << dlerror();
        return 2;
    }
    auto* moduleSlots = reinterpret_cast<void** (*)()>(dlsym(module, "threadSlots"));
    if (!moduleSlots || !fillToTheEndOfAPage()) {
        qWarning() << "the blocks did not come one after another";
        return 3;
    }
    void** block = moduleSlots();
    block[0] = std::malloc(kBlockSize);
    if (std::strcmp(argv[2], "leak") == 0) {
        s_lost = std::malloc(kBlockSize);
        s_lost = nullptr;
    }
    qDebug() << "TLS block at page offset" << reinterpret_cast<std::uintptr_t>(block) % kPage;
    return 0;
}
