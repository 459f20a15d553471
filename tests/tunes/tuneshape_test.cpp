// A 词's 句 lengths laid on a form's lines: one 句 a line, or a line parted at its 读.

#include "verse/tuneshape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a one-tune, one-form block from space-separated line patterns. Positions are counted as
// 平, 仄 or 中, and marks such as 句 and 读 are skipped. The example gets one 字 per position and one 。
// per line, so the characters count and the example always agree with the lines. For example, "中仄句
// 中仄叠" gives characters 4 and the example 字字。字字。
verse::TuneForm formOf(const std::string& lines)
{
    std::string block = "names 调\npinyin diao d\nform 1\n";
    std::string body;
    int characters = 0;
    std::string example;
    std::size_t start = 0;
    while (start < lines.size()) {
        const std::size_t end = lines.find(' ', start);
        // On the last line, end is npos, and a length of npos makes substr take the rest of the
        // string.
        const std::string line = lines.substr(start, end == std::string::npos ? end : end - start);
        body += "line " + line + "\n";
        // Stepping 3 bytes at a time assumes every character of the pattern is a three-byte UTF-8
        // Han character.
        for (std::size_t at = 0; at < line.size(); at += 3)
            if (line.compare(at, 3, "平") == 0 || line.compare(at, 3, "仄") == 0 || line.compare(at, 3, "中") == 0) {
                ++characters;
                example += "字";
            }
        example += "。";
        start = end == std::string::npos ? lines.size() : end + 1;
    }
    block += "characters " + std::to_string(characters) + "\n" + body + "example " + example + "\n";
    auto parsed = verse::TuneBook::parse(block, "shape");
    if (!std::holds_alternative<verse::TuneBook>(parsed)) {
        ADD_FAILURE() << std::get<rhymes::LexiconError>(parsed).reason;
        // If the block is refused, an empty form is returned after recording the failure, so the
        // test continues.
        return {};
    }
    return std::get<verse::TuneBook>(parsed).tunes().front().forms.front();
}

TEST(TuneShape, LaysTheLengthsOnTheLinesPartedAtTheirPauses)
{
    // 满江红's second and third lines pause after three characters.
    const verse::TuneForm form = formOf("中仄平平句 中中仄读中平中仄句 中中中读中平中仄句 中平平仄句");
    struct Row {
        const char* name;
        std::vector<std::size_t> lengths;
        std::optional<std::vector<std::size_t>> first;
    };
    const Row rows[] = {
        {"each pause joined", {4, 7, 7, 4}, std::vector<std::size_t>{0, 1, 2, 3, 4}},
        {"each pause a break", {4, 3, 4, 3, 4, 4}, std::vector<std::size_t>{0, 1, 3, 5, 6}},
        {"one of each", {4, 3, 4, 7, 4}, std::vector<std::size_t>{0, 1, 3, 4, 5}},
        {"a break where the line has no pause", {4, 2, 5, 7, 4}, std::nullopt},
        {"a 句 across two lines", {11, 7, 4}, std::nullopt},
        {"a 句 short", {4, 7, 7, 3}, std::nullopt},
        {"a 句 more", {4, 7, 7, 4, 1}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(verse::fitShape(row.lengths, form), row.first) << row.name;
}

TEST(TuneShape, CountsTheEditsToTheFormsLines)
{
    const verse::TuneForm form = formOf("中仄中平中仄句 中仄中平中仄句 中仄仄平平句 中仄中平中仄句 中仄句 中仄叠 中仄中平中仄句");
    // The count behaves like edits between the given lengths and the form's line lengths: an exact
    // fit is 0, leaving out the 叠 line's 2 costs one deletion, and writing 2 and 2 as one 4 costs
    // two edits.
    EXPECT_EQ(verse::shapeDistance({6, 6, 5, 6, 2, 2, 6}, form), 0u);
    EXPECT_EQ(verse::shapeDistance({6, 6, 5, 6, 2, 6}, form), 1u);     // a 叠 left out
    EXPECT_EQ(verse::shapeDistance({6, 6, 5, 6, 4, 6}, form), 2u);     // and the two written as one
    // With no lengths given, every one of the seven lines is missing, so the distance is 7.
    EXPECT_EQ(verse::shapeDistance({}, form), 7u);
}

}  // namespace
