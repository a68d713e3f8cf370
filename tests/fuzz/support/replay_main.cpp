// The fuzz targets' main outside libFuzzer: runs LLVMFuzzerTestOneInput once over every input the
// arguments name, files or folders of them, so that every toolchain replays the committed seeds as
// a regression test. A broken invariant aborts the program, as it does under libFuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The argument itself, or the files of the folder it names. Sorted by name: a target may keep
// state from one input to the next, so every platform replays them in one order.
std::vector<fs::path> InputsNamedBy(const fs::path& argument) {
    if (!fs::is_directory(argument)) return {argument};
    std::vector<fs::path> inputs;
    for (const fs::directory_entry& entry : fs::directory_iterator(argument)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::optional<std::string> Contents(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char* argv[]) {
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& input : InputsNamedBy(argv[i])) {
            const std::optional<std::string> bytes = Contents(input);
            if (!bytes) {
                std::fprintf(stderr, "Cannot read %s\n", input.generic_string().c_str());
                return EXIT_FAILURE;
            }
            // Out before the input runs: an abort would lose what stdout still buffers.
            std::printf("%s\n", input.generic_string().c_str());
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                   bytes->size());
            ++replayed;
        }
    }
    std::printf("Replayed %zu inputs\n", replayed);
    // No input at all means a wrong folder, not a pass.
    return replayed > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
