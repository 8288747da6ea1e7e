#pragma once
// The database schema as an ordered list of migrations: entry i takes version i to i + 1.
// Append new migrations; never edit one that has shipped.

#include <string>
#include <vector>

namespace kelvado::server {

const std::vector<std::string>& SchemaMigrations();

}  // namespace kelvado::server
