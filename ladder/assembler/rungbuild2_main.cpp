#include "ladder/assembler/pass_runner.h"
#include "ladder/assembler/second_pass.h"

int main(int argc, char** argv)
{
    using namespace telvo::assembler;
    return RunPass(SecondPass, "rungbuild2.STT", argc, argv);
}
