// kelvado-levels: solve, generate and validate level lists (see --help).
#include <iostream>
#include <string>
#include <vector>

#include "tools/levels/core/LevelTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return KelvadoLevels::RunLevelTool(args, std::cout, std::cerr);
}
