// The compiled form's layout table against the copy data/README.md gives of it, row by row, so
// that the documentation cannot drift from what the writer and the reader follow.

#include "rhymes/internal/compiledlayout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace rhymes::layout;

// These strings must match the README's "one per" cells exactly. A Per value without a case falls
// through to an empty string, and the comparison then fails.
std::string perName(Per per)
{
    switch (per) {
    case Per::Entry: return "entry";
    case Per::EntryPlusOne: return "entry and one";
    case Per::Syllable: return "syllable";
    case Per::TextByte: return "text byte";
    case Per::TextSlot: return "text slot";
    case Per::BucketPlusOne: return "bucket and one";
    case Per::Listed: return "listed";
    case Per::KeyPair: return "key pair";
    case Per::Reordered: return "as its list";
    }
    return {};
}

// The table rows between a marker comment and its end, each as its first cells joined by "|".
std::vector<std::string> readmeRows(const std::string& marker, int cells)
{
    // RHYMES_SHIPPED_DATA is pasted onto the literal, so it must be a string-literal macro. A
    // missing file reads as no lines and gives no rows.
    std::ifstream file(RHYMES_SHIPPED_DATA "/README.md");
    std::vector<std::string> rows;
    std::string line;
    bool inside = false;
    while (std::getline(file, line)) {
        // Rows are taken only after a line that starts with the marker comment, and the exact end
        // comment stops the search.
        if (line.rfind("<!-- " + marker + ":", 0) == 0) {
            inside = true;
            continue;
        }
        if (line == "<!-- end of " + marker + " -->")
            break;
        // Rows must start with "| ". The "| ---" separator row is skipped, but the header row is
        // kept, and the test checks it.
        if (!inside || line.rfind("| ", 0) != 0 || line.rfind("| ---", 0) == 0)
            continue;
        std::istringstream parts(line.substr(2));
        std::string cell, row;
        // Each of the first `cells` cells is trimmed of its trailing and then its leading blanks,
        // and the cells are joined by "|", the format the test builds from the tables.
        for (int i = 0; i < cells && std::getline(parts, cell, '|'); ++i)
            row += (i ? "|" : "") + cell.substr(0, cell.find_last_not_of(' ') + 1).substr(cell.find_first_not_of(' '));
        rows.push_back(row);
    }
    return rows;
}

TEST(CompiledLayout, ReadmeAgrees)
{
    std::vector<std::string> sections;
    for (const SectionRow& row : kSections)
        sections.push_back(std::string(row.name) + "|" + std::to_string(row.itemBytes) + "|" + perName(row.per));
    const std::vector<std::string> documented = readmeRows("sections", 3);
    ASSERT_FALSE(documented.empty()) << "no sections table in data/README.md";
    // The first row is the table's header, and the rows after it must equal kSections in order.
    EXPECT_EQ(documented.front(), "section|bytes each|one per");
    EXPECT_EQ(std::vector<std::string>(documented.begin() + 1, documented.end()), sections);

    std::vector<std::string> fields;
    for (const RecordField& field : kRecordFields)
        fields.push_back(std::string(field.name) + "|" + std::to_string(field.at) + "|" + std::to_string(field.bytes));
    const std::vector<std::string> record = readmeRows("record", 3);
    ASSERT_FALSE(record.empty()) << "no record table in data/README.md";
    // The record table's header row is skipped without being checked, and only the rows after it
    // must match kRecordFields.
    EXPECT_EQ(std::vector<std::string>(record.begin() + 1, record.end()), fields);
}

}  // namespace
