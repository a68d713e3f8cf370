// Reads a fuzz input from the front as operation bytes and their operands. Past the end every byte
// reads as 0, so that any input, however cut short, decodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return position_ == size_; }
    std::uint8_t Byte();
    // Four bytes, least significant first.
    std::uint32_t Word();
    // Up to count bytes: fewer when the input ends first.
    std::string Bytes(std::size_t count);

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};
