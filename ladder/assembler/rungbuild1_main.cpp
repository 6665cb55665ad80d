#include "ladder/assembler/first_pass.h"
#include "ladder/assembler/pass_runner.h"

int main(int argc, char** argv)
{
    using namespace telvo::assembler;
    return RunPass(FirstPass, "rungbuild1.STT", argc, argv);
}
