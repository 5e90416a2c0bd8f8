// Stand-in for libFuzzer's main where the compiler has none: runs every seed file (or every file
// of a seed folder), then a fixed number of deterministic mutations of them, through the target.
// A crash or sanitizer report fails the run; the fixed seed makes any failure repeatable.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

void run(const Bytes& input)
{
    // Copy into an exact-size heap block so the sanitizer sees any read past the end.
    auto* block = static_cast<uint8_t*>(std::malloc(input.empty() ? 1 : input.size()));
    if (!input.empty())
        std::memcpy(block, input.data(), input.size());
    LLVMFuzzerTestOneInput(block, input.size());
    std::free(block);
}

void collectSeeds(const std::filesystem::path& path, std::vector<Bytes>& seeds)
{
    namespace fs = std::filesystem;
    if (fs::is_directory(path)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(path))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            collectSeeds(file, seeds);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz driver: cannot read seed %s\n", path.c_str());
        std::exit(2);
    }
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes mutate(const Bytes& seed, std::mt19937& rng)
{
    Bytes out = seed;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        const auto pos = [&](size_t extra) {
            return out.empty() ? 0 : rng() % (out.size() + extra);
        };
        switch (rng() % 7) {
        case 0: // flip one bit
            if (!out.empty())
                out[pos(0)] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1: // random byte
            if (!out.empty())
                out[pos(0)] = static_cast<uint8_t>(rng());
            break;
        case 2: // interesting value, often a length or count
            if (out.size() >= 4) {
                static const uint32_t values[] = {0,      1,          0x7F,       0x80,      0xFF,
                                                  0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
                const uint32_t v = values[rng() % std::size(values)];
                std::memcpy(&out[rng() % (out.size() - 3)], &v, 4);
            }
            break;
        case 3: // truncate
            out.resize(pos(1));
            break;
        case 4: // insert bytes
            out.insert(out.begin() + static_cast<long>(pos(1)), 1 + rng() % 16,
                       static_cast<uint8_t>(rng()));
            break;
        case 5: // erase a run
            if (!out.empty()) {
                const size_t at = pos(0);
                const size_t n = std::min<size_t>(out.size() - at, 1 + rng() % 32);
                out.erase(out.begin() + static_cast<long>(at),
                          out.begin() + static_cast<long>(at + n));
            }
            break;
        default: // duplicate a run
            if (!out.empty()) {
                const size_t at = pos(0);
                const size_t n = std::min<size_t>(out.size() - at, 1 + rng() % 64);
                Bytes run(out.begin() + static_cast<long>(at),
                          out.begin() + static_cast<long>(at + n));
                out.insert(out.begin() + static_cast<long>(pos(1)), run.begin(), run.end());
            }
            break;
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    long runs = 1000;
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::strtol(argv[++i], nullptr, 10);
            continue;
        }
        collectSeeds(argv[i], seeds);
    }
    if (seeds.empty())
        seeds.emplace_back();

    for (const Bytes& seed : seeds)
        run(seed);

    std::mt19937 rng(0x50D41C);
    for (long i = 0; i < runs; ++i)
        run(mutate(seeds[static_cast<size_t>(i) % seeds.size()], rng));

    std::printf("fuzz driver: %zu seeds, %ld mutations, no crash\n", seeds.size(), runs);
    return 0;
}
