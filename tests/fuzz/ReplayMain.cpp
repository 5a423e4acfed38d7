// Replays saved inputs through the fuzzing harnesses without libFuzzer, so that the normal build
// (GCC, with or without the sanitizers) checks every seed and every saved crash:
//   orvane_fuzz_replay NAME PATH...    PATH: an input file or a folder of them; a missing path
//                                      is skipped, but at least one input must be found.
//   orvane_fuzz_replay --list          the names of the harnesses
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Each harness's LLVMFuzzerTestOneInput is compiled as fuzz_<Name> in this build.
#define ORVANE_FUZZ_HARNESS(name) extern "C" int fuzz_##name(const std::uint8_t*, std::size_t);
#include "FuzzHarnesses.inc"
#undef ORVANE_FUZZ_HARNESS

namespace {

struct Harness {
    std::string_view name;
    int (*run)(const std::uint8_t*, std::size_t);
};

constexpr Harness kHarnesses[] = {
#define ORVANE_FUZZ_HARNESS(name) {#name, fuzz_##name},
#include "FuzzHarnesses.inc"
#undef ORVANE_FUZZ_HARNESS
};

std::vector<std::filesystem::path> inputsUnder(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        files.push_back(path);
    } else if (std::filesystem::is_directory(path, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
                files.push_back(entry.path());
        }
    }
    return files;
}

bool replay(const Harness& harness, const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An allocation of exactly the input's size, as libFuzzer gives, so that AddressSanitizer sees
    // a read past its end.
    const auto copy = std::make_unique<std::uint8_t[]>(bytes.size() + (bytes.empty() ? 1 : 0));
    std::copy(bytes.begin(), bytes.end(), copy.get());
    std::fprintf(stderr, "%s\n", file.c_str());
    harness.run(copy.get(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--list") {
        for (const Harness& harness : kHarnesses)
            std::printf("%.*s\n", static_cast<int>(harness.name.size()), harness.name.data());
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s NAME PATH... | --list\n", argv[0]);
        return 2;
    }
    const Harness* harness = nullptr;
    for (const Harness& candidate : kHarnesses) {
        if (candidate.name == argv[1])
            harness = &candidate;
    }
    if (harness == nullptr) {
        std::fprintf(stderr, "no harness named %s (see --list)\n", argv[1]);
        return 2;
    }
    std::size_t replayed = 0;
    for (int i = 2; i < argc; ++i) {
        std::vector<std::filesystem::path> files = inputsUnder(argv[i]);
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            if (!replay(*harness, file))
                return 1;
            ++replayed;
        }
    }
    std::printf("%s: %zu inputs replayed\n", argv[1], replayed);
    return replayed == 0 ? 1 : 0;
}
