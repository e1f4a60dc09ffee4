// Runs a fuzz target over its seed corpus without libFuzzer, so that every
// compiler and every CI run checks the target's properties on real inputs:
//   qx_fuzz_seed_NAME DIRECTORY_OR_FILE...
// Each file is one input. No input at all is a failure: a corpus that moved
// must not pass by testing nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
bool run_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A copy of its own, as libFuzzer gives: a read past the end is seen by
    // the sanitizers.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    static uint8_t empty = 0;
    LLVMFuzzerTestOneInput(input.empty() ? &empty : input.data(), input.size());
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(arg, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file()) {
                    if (!run_file(entry.path())) return 1;
                    ++count;
                }
        } else {
            if (!run_file(arg)) return 1;
            ++count;
        }
    }
    if (count == 0) {
        std::fprintf(stderr, "no input\n");
        return 1;
    }
    std::printf("%zu inputs, every property held\n", count);
    return 0;
}
