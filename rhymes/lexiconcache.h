#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rhymes {

// Where a words file's compiled form lies beside it: words.txt -> words.compiled.
std::string compiledBeside(const std::string& source);

// Where it is kept in a cache folder: one file a source path, so that an edited source
// replaces its old compiled form instead of piling up.
std::string compiledInCache(const std::string& source, const std::string& cacheFolder);

// Writes the bytes to a temporary name in the target's folder and renames it into place, so
// that two programs writing at once, or a crash halfway, leave either a whole file or none.
// False if it could not be written; nothing is left behind then.
bool writeWhole(const std::string& target, const std::vector<std::uint8_t>& bytes);

}  // namespace rhymes
