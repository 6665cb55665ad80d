#include "ladder/assembler/files.h"

#include <fstream>

namespace telvo::assembler {

std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    std::string content(size, '\0');
    std::ifstream file(path, std::ios::binary);
    if (!file.read(content.data(), std::ssize(content)))
        return std::nullopt;
    return content;
}

bool WriteFile(const std::filesystem::path& path, std::string_view content)
{
    const auto aside = path.parent_path() / "rungbuild.part";
    std::ofstream file(aside, std::ios::binary);
    file.write(content.data(), std::ssize(content));
    file.close();

    std::error_code error;
    if (file)
        std::filesystem::rename(aside, path, error);
    if (file && !error)
        return true;
    RemoveFile(aside);
    return false;
}

void RemoveFile(const std::filesystem::path& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace telvo::assembler
