#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace telvo::assembler {

/// The whole of a regular file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

/// Creates or replaces a file. It appears whole or not at all, since the editor polls for the results.
[[nodiscard]] bool WriteFile(const std::filesystem::path& path, std::string_view content);

/// Deletes a file if it can.
void RemoveFile(const std::filesystem::path& path);

} // namespace telvo::assembler
