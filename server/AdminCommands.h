#pragma once
// Administration commands run against a data directory while the server runs or not:
// gift codes, legal documents and the product table.

#include "server/CommandLine.h"

#include <iosfwd>

namespace kelvado::server {

// Runs `commandLine.words` ("codes add ...", "documents publish ...", ...). Returns the exit
// code: 0 done, 1 failed, 2 usage error. Output goes to `out`, errors to `err`.
int RunAdminCommand(const CommandLine& commandLine, std::ostream& out, std::ostream& err);

}  // namespace kelvado::server
