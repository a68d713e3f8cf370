/*
 * Checks Sha256 on in-memory texts against known digests, and checks that FileSha256 throws
 * std::runtime_error for a path it cannot read.
 */
#include "sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// FIPS 180-4's examples, and a text whose padding needs a second block.
TEST(Sha256, KnownDigests) {
    // The 56-byte text plus its padding byte and 8-byte length exceeds one 64-byte block. The
    // 1000-byte text spans many blocks.
    const std::pair<std::string, std::string> kDigests[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'),
         "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    // On a mismatch, the input's size is printed to show which case failed.
    for (const auto& [bytes, digest] : kDigests) EXPECT_EQ(Sha256(bytes), digest) << bytes.size();
}

TEST(Sha256, AFileThatCannotBeReadIsAnError) {
    EXPECT_THROW(FileSha256("no-such-file-of-the-checker"), std::runtime_error);
}

}  // namespace
