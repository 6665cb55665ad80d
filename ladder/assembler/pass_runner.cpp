#include "ladder/assembler/pass_runner.h"

#include "ladder/assembler/assembly_error.h"
#include "ladder/assembler/files.h"

#include <cstdlib>

namespace telvo::assembler {
namespace {

constexpr std::size_t StatusFileSize = 256;
constexpr std::size_t MaxFileNameLength = 255;
constexpr std::size_t ExtensionLength = 4;

std::string ProgramName(int argc, char** argv)
{
    if (argc != 2)
        throw AssemblyError("No command line param");
    std::string name = argv[1];
    if (name.size() + ExtensionLength > MaxFileNameLength)
        throw AssemblyError("Program name too long");
    return name;
}

bool WriteStatus(const char* statusFile, const std::string& message)
{
    const std::string terminator("\r\n\0", 3);
    std::string block = message.substr(0, StatusFileSize - terminator.size()) + terminator;
    block.resize(StatusFileSize, '\0');
    return WriteFile(statusFile, block);
}

} // namespace

int RunPass(Pass pass, const char* statusFile, int argc, char** argv)
{
    try {
        pass(ProgramName(argc, argv));
    } catch (const std::exception& failure) {
        WriteStatus(statusFile, failure.what());
        return EXIT_FAILURE;
    }
    return WriteStatus(statusFile, "Ok") ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace telvo::assembler
