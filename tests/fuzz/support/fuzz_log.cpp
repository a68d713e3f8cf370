#include "fuzz_log.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace {
const std::uintmax_t kLargeLog = 64 << 20;
}  // namespace

void FuzzLog::Trim() {
    // The log appends to whatever file is there, so a file shortened under it is simply reused.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(log_.Path(), error);
    if (!error && size > kLargeLog) std::filesystem::resize_file(log_.Path(), 0, error);
}
