// SHA-256 of a file, for the report: it names the very driver file that was checked.
#pragma once

#include <string>

// The digest of bytes in lower-case hexadecimal.
std::string Sha256(const std::string& bytes);
// The digest of the file at path; throws std::runtime_error when it cannot be read.
std::string FileSha256(const std::string& path);
