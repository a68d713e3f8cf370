/*
 * Reads the input front to back: Byte gives 0 past the end, Word is built from Byte, and Bytes
 * clips its count to what is left, so no read passes size_.
 */
#include "byte_reader.h"

#include <algorithm>

std::uint8_t ByteReader::Byte() { return AtEnd() ? 0 : data_[position_++]; }

std::uint32_t ByteReader::Word() {
    std::uint32_t word = 0;
    // Example: the bytes 01 02 03 04 give 0x04030201.
    for (int shift = 0; shift < 32; shift += 8) word |= static_cast<std::uint32_t>(Byte()) << shift;
    return word;
}

std::string ByteReader::Bytes(std::size_t count) {
    const std::size_t taken = std::min(count, size_ - position_);
    const std::string bytes(reinterpret_cast<const char*>(data_ + position_), taken);
    position_ += taken;
    return bytes;
}
