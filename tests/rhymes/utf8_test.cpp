// The UTF-8 helpers the queries lean on.

#include "rhymes/utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// lastCharacters agrees with the end of characters(), and says how many there were when the
// text has fewer than asked for.
TEST(Utf8, LastCharactersAreTheEndOfCharacters)
{
    const std::string texts[] = {"", "a", "光", "光明", "光明正大", "a光é😀", "哪儿"};
    for (const std::string& text : texts) {
        const std::vector<std::string_view> all = rhymes::utf8::characters(text);
        for (std::size_t count = 1; count <= 4; ++count) {
            std::array<std::string_view, 4> last;
            const std::size_t found = rhymes::utf8::lastCharacters(text, last.data(), count);
            const std::size_t expected = std::min(count, all.size());
            ASSERT_EQ(found, expected) << text << " " << count;
            for (std::size_t i = 0; i < found; ++i)
                EXPECT_EQ(last[i], all[all.size() - found + i]) << text << " " << count << " " << i;
        }
    }
}

}  // namespace
