#pragma once
// The kelvado-levels command line: solve, generate and validate level lists. Results go to
// `out`, messages and progress to `err`; the return value is the exit status (0 success,
// 1 a level failed or was not proven, 2 bad usage or unreadable input).

#include <iosfwd>
#include <string>
#include <vector>

namespace KelvadoLevels {

int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace KelvadoLevels
