#pragma once

// Windows file-name wildcards: '*' any run of characters, '?' any one, and a
// pattern ending in ".*" or "." also matches a name without an extension
// ("*.*" matches everything). A name's extension is looked for after its last
// backslash, so a whole archive key can be matched.

#include <string_view>

bool MatchesWildcard(std::string_view pattern, std::string_view name, bool ignoreCase);
