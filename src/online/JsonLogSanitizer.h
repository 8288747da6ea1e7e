#pragma once
// One pass over a JSON body for the log: checks that it is JSON, writes it compact (values as
// written, insignificant white space dropped) with the values of credential members masked,
// and keeps only as much output as the log shows. Far cheaper than building a tree, which
// matters because every request and response body goes through it.

#include <optional>
#include <string>
#include <string_view>

namespace Kelvado::OnlineSdk {

// The compact, masked text cut to `maxUnits` UTF-16 units plus "...<truncated>" when longer;
// nothing when `raw` is not a single well-formed JSON value (or nests too deep).
std::optional<std::string> SanitizeJsonForLog(std::string_view raw, std::size_t maxUnits);

}  // namespace Kelvado::OnlineSdk
