#pragma once

#include "rhymes/mappedfile.h"

#include <string>

namespace rhymes {

// Where a words file's compiled form lies beside it: words.txt -> words.compiled.
std::string compiledBeside(const std::string& source);

// Where it is kept in a cache folder: one file a source path, so that an edited source
// replaces its old compiled form instead of piling up.
std::string compiledInCache(const std::string& source, const std::string& cacheFolder);

// What was proved of a compiled file, remembered in a small file in the cache folder so that
// a start need not prove it again: that its bytes hashed to what its header says while it was
// this file (compiled), and that it was made from the bytes of this words file (source, empty
// until proved). An identity holds the change time, which no copy or touch can set back.
struct Verified {
    platform::FileIdentity compiled, source;
};

// Where that is remembered for a compiled file, by the compiled file's path.
std::string verifiedStampFor(const std::string& compiled, const std::string& cacheFolder);

// The stamp read, or nothing when there is none or it is not one; refusal says why a name that
// holds something else than a regular file is refused.
bool readVerified(const std::string& stamp, Verified& verified, std::string& refusal);
// Remembers it, if the files were last changed long enough ago that a change in the same tick
// of the clock cannot go unseen; the source is left out alone if it was changed just now.
void writeVerified(const std::string& stamp, const Verified& verified);

}  // namespace rhymes
