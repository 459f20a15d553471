// The 词谱 as the programs read it: every block of the shipped table loads, a malformed one is
// refused at its line, and a tune is found by any of its names, its pinyin or its initials.

#include "verse/tunes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using verse::Tune;
using verse::TuneBook;

// The shipped table is parsed once and shared by every test. A failed load is recorded with
// ADD_FAILURE rather than aborting, and an empty TuneBook is returned so that later tests fail on
// their own expectations instead of crashing.
const TuneBook& shipped()
{
    // A function-local static set by an immediately called lambda: the language runs the lambda
    // once, on the first call, even if tests call shipped() many times.
    static const TuneBook book = [] {
        auto loaded = TuneBook::load(TUNES_SHIPPED_TABLE);
        // get_if yields null when the variant holds a TuneBook, so only a load error is reported,
        // with its file and line.
        if (const auto* error = std::get_if<rhymes::LexiconError>(&loaded))
            ADD_FAILURE() << error->file << ":" << error->line << ": " << error->reason;
        return std::holds_alternative<TuneBook>(loaded) ? std::get<TuneBook>(loaded) : TuneBook();
    }();
    return book;
}

// Keeps the order that find or search returned, so a whole result, order included, can be compared
// with one EXPECT_EQ against a list of names.
std::vector<std::string> namesOf(const std::vector<const Tune*>& tunes)
{
    std::vector<std::string> names;
    for (const Tune* tune : tunes)
        names.push_back(tune->name());
    return names;
}

TEST(TuneBook, LoadsEveryTuneAndFormOfTheShippedTable)
{
    const TuneBook& book = shipped();
    std::size_t forms = 0;
    for (const Tune& tune : book.tunes()) {
        forms += tune.forms.size();
        // Forms inside each tune must be numbered 1, 2, 3 in the order they stand; for example,
        // the third form (f = 2) must carry number 3.
        for (std::size_t f = 0; f < tune.forms.size(); ++f)
            EXPECT_EQ(tune.forms[f].number, static_cast<int>(f) + 1) << tune.name();
    }
    // As data/README.md counts them.
    EXPECT_EQ(book.tunes().size(), 817u);
    EXPECT_EQ(forms, 2294u);
}

TEST(TuneBook, ReadsAFormsLinesMarksAndChains)
{
    // The ASSERT stops the test if the name matches no tune or several, because front() below
    // needs exactly one.
    const std::vector<const Tune*> found = shipped().find("菩萨蛮");
    ASSERT_EQ(found.size(), 1u);
    const verse::TuneForm& form = found.front()->forms.front();
    EXPECT_EQ(form.characters, 44);
    ASSERT_EQ(form.lines.size(), 8u);
    std::vector<std::string> lines;
    for (const verse::TuneLine& line : form.lines)
        lines.push_back(verse::lineText(line));
    EXPECT_EQ(lines, (std::vector<std::string>{"中平中仄平平仄韵", "中平中仄平平仄韵", "中仄仄平平韵", "中平中仄平韵",
                                               "中平平仄仄换仄韵", "中仄中平仄韵", "中仄仄平平换平韵", "中平中仄平韵"}));
    // The fifth line (index 4) is written 中平平仄仄换仄韵 and is read as a change to a 仄 rhyme.
    EXPECT_EQ(form.lines[4].end, verse::LineEnd::ChangeZe);
    // Chain numbers count from 1: the seventh line (index 6) belongs to the fourth chain, the 平
    // rhyme after the second change.
    EXPECT_EQ(form.lines[6].chain, 4);
    ASSERT_EQ(form.chains.size(), 4u);
    EXPECT_EQ(form.chains[1].toneClass, rhymes::ToneClass::Ping);
    // chains[1] is the second chain, the 平 rhymes of the third and fourth lines, and its line
    // numbers also count from 1.
    EXPECT_EQ(form.chains[1].lines, (std::vector<int>{3, 4}));
    EXPECT_EQ(verse::exampleLines(form).front(), "平林漠漠烟如织。");
    EXPECT_EQ(verse::exampleLines(form).back(), "长亭更短亭。");

    // 读 inside a line, kept where it stands.
    const verse::TuneForm& manjianghong = shipped().find("满江红").front()->forms.front();
    // Any line with a pause will do; the test only needs one to exist in 满江红's first form.
    const auto pause = std::find_if(manjianghong.lines.begin(), manjianghong.lines.end(),
                                    [](const verse::TuneLine& line) { return !line.pauses.empty(); });
    ASSERT_NE(pause, manjianghong.lines.end());
    // lineText writes a pause back as 读 at its place in the line, so the pause survives the round
    // trip.
    EXPECT_NE(verse::lineText(*pause).find("读"), std::string::npos);
}

TEST(TuneBook, FindsATuneByNamePinyinOrInitials)
{
    struct Row {
        const char* query;
        std::vector<std::string> tunes;
    };
    // Each query must give exactly these tunes, in this order, and an empty list means no match. A
    // near miss such as 如梦灵 finds nothing here; nearestNames handles that case.
    const Row rows[] = {
        {"如梦令", {"如梦令"}},
        {"望江南", {"忆江南"}},         // another name
        {"重叠金", {"菩萨蛮"}},
        {" 西江月 ", {"西江月"}},       // blanks around it
        {"rumengling", {"如梦令"}},
        {"Ru Meng Ling", {"如梦令"}},    // capitals and blanks
        {"rú mèng lìng", {"如梦令"}},   // tone marks
        {"ru4meng4ling4", {"如梦令"}},  // tone digits
        {"rml", {"如梦令"}},            // initials
        {"chongdiejin", {"菩萨蛮"}},    // another name's pinyin
        {"nian4 nu2 jiao1", {"念奴娇"}},
        {"如梦灵", {}},
        {"", {}},
    };
    // Streaming the query into the failure message names the row that failed.
    for (const Row& row : rows)
        EXPECT_EQ(namesOf(shipped().find(row.query)), row.tunes) << row.query;
}

TEST(TuneBook, FindsTheTuneATitleNames)
{
    struct Row {
        const char* title;
        const char* tune;  // nullptr: none
    };
    // The tune name may come before or after the separator, and both the middle dot · and ・ are
    // accepted. A title that holds no tune name, or an empty title, yields nullptr.
    const Row rows[] = {
        {"如梦令", "如梦令"},
        {"如梦令·常记溪亭日暮", "如梦令"},
        {"念奴娇・赤壁怀古", "念奴娇"},
        {"赤壁怀古·念奴娇", "念奴娇"},  // the tune after the title
        {"望江南・超然台作", "忆江南"},
        {"常记溪亭日暮", nullptr},
        {"", nullptr},
    };
    for (const Row& row : rows) {
        const Tune* tune = shipped().namedIn(row.title);
        // A null result is turned into "none" on both sides, so a missing tune is compared as a
        // string and is never dereferenced.
        EXPECT_EQ(tune ? tune->name() : std::string("none"), row.tune ? row.tune : "none") << row.title;
    }
}

TEST(TuneBook, NamesTheNearestTunesOfAMistypedName)
{
    // Unlike find, nearestNames ranks names by closeness and returns at most the count asked for.
    // Here both a Han typo and a clipped pinyin put 如梦令 first.
    const std::vector<std::string> nearest = shipped().nearestNames("如梦灵", 5);
    ASSERT_FALSE(nearest.empty());
    EXPECT_EQ(nearest.front(), "如梦令");
    EXPECT_LE(nearest.size(), 5u);
    EXPECT_EQ(shipped().nearestNames("rumengli", 1), std::vector<std::string>{"如梦令"});
}

TEST(TuneBook, ListsTunesByLengthOrNameAndSearchesThem)
{
    const std::vector<const Tune*> byLength = shipped().ordered(TuneBook::Order::Length);
    ASSERT_EQ(byLength.size(), shipped().tunes().size());
    // Length order is by the first form's character count. is_sorted only requires that no
    // neighbouring pair decreases, so tunes of equal length may come in any order.
    EXPECT_TRUE(std::is_sorted(byLength.begin(), byLength.end(), [](const Tune* a, const Tune* b) {
        return a->forms.front().characters < b->forms.front().characters;
    }));
    const std::vector<const Tune*> byName = shipped().ordered(TuneBook::Order::Name);
    // Name order follows each tune's first pinyin spelling, not its Han name.
    EXPECT_TRUE(std::is_sorted(byName.begin(), byName.end(),
                               [](const Tune* a, const Tune* b) { return a->pinyin.front() < b->pinyin.front(); }));

    // search may return more than one tune, so the test only requires that 如梦令 is among the
    // results for the initials rml.
    const std::vector<std::string> rm = namesOf(shipped().search("rml", TuneBook::Order::Name));
    EXPECT_NE(std::find(rm.begin(), rm.end(), "如梦令"), rm.end());
    const std::vector<std::string> jiangnan = namesOf(shipped().search("江南", TuneBook::Order::Length));
    EXPECT_NE(std::find(jiangnan.begin(), jiangnan.end(), "忆江南"), jiangnan.end());
    // rfind with position 0 tests for a prefix: every tune found by the partial pinyin rumeng must
    // have a name starting with 如梦.
    for (const std::string& name : namesOf(shipped().search("rumeng", TuneBook::Order::Name)))
        EXPECT_EQ(name.rfind("如梦", 0), 0u) << name;
    // An empty query lists every tune, unlike find, which returns nothing for an empty query.
    EXPECT_EQ(shipped().search("", TuneBook::Order::Name).size(), shipped().tunes().size());
}

// A good block, then one edit of it: the loader names the edited line and says what is wrong.
const std::string kGood = "# a comment\n"
                          "names 如梦令 宴桃源\n"
                          "pinyin rumengling rml yantaoyuan yty\n"
                          "form 1\n"
                          "characters 6\n"
                          "line 中仄韵\n"
                          "line 中仄叠\n"
                          "line 平读平句\n"
                          "chain 仄 1 2\n"
                          "example 如梦。如梦。春、风。\n";

// Replaces the first occurrence of from in kGood with to. If from is absent, the row is flagged as
// failed and kGood is returned unchanged, so that row fails on its own.
std::string edited(const std::string& from, const std::string& to)
{
    std::string text = kGood;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(TuneBook, LoadsAGoodBlock)
{
    auto parsed = TuneBook::parse(kGood, "good.txt");
    ASSERT_TRUE(std::holds_alternative<TuneBook>(parsed)) << std::get<rhymes::LexiconError>(parsed).reason;
    const TuneBook& book = std::get<TuneBook>(parsed);
    ASSERT_EQ(book.tunes().size(), 1u);
    EXPECT_EQ(namesOf(book.find("宴桃源")), std::vector<std::string>{"如梦令"});
    // 平读平句 pauses after its first position, which becomes pauses {1}; in the example the pause is
    // the 、 in 春、风。
    EXPECT_EQ(book.tunes().front().forms.front().lines[2].pauses, std::vector<int>{1});
    EXPECT_EQ(verse::exampleLines(book.tunes().front().forms.front()),
              (std::vector<std::string>{"如梦。", "如梦。", "春、风。"}));
}

TEST(TuneBook, RefusesAMalformedBlockAtItsLine)
{
    struct Row {
        const char* name;
        std::string text;
        int line;
        const char* says;
    };
    const Row rows[] = {
        {"a field missing", edited("form 1\n", ""), 4, "expected the field 'form'"},
        {"a position of no class", edited("line 中仄韵", "line 中上韵"), 6, "neither 平, 仄, 中 nor a mark"},
        {"no mark at the end", edited("line 中仄叠", "line 中仄"), 7, "does not end in a mark"},
        {"a mark first", edited("line 中仄叠", "line 叠中仄"), 7, "a mark before the first position"},
        {"a mark in the middle", edited("line 中仄叠", "line 中韵仄叠"), 7, "ends a line, and more follows"},
        {"two marks on a position", edited("line 平读平句", "line 平读读平句"), 8, "two marks on one position"},
        {"characters miscounted", edited("characters 6", "characters 7"), 5, "the lines hold 6"},
        {"a chain past the lines", edited("chain 仄 1 2", "chain 仄 1 4"), 9, "'4' is not a line of the form"},
        {"a chain of no class", edited("chain 仄 1 2", "chain 上 1 2"), 9, "its class, 平 or 仄"},
        {"a rhyme in no chain", edited("chain 仄 1 2", "chain 仄 2"), 2, "line 1 rhymes but is in no chain"},
        {"a line in two chains", edited("chain 仄 1 2\n", "chain 仄 1 2\nchain 平 2\n"), 10, "in two chains"},
        {"the example too short", edited("example 如梦。如梦。春、风。", "example 如梦。如梦。春。"), 10,
         "the example has 5 Han characters"},
        {"no example", edited("example 如梦。如梦。春、风。\n", ""), 9, "expected 'chain' or 'example'"},
        {"a field after the example", kGood + "form 2\n", 11, "nothing follows the example"},
        {"no keyword", edited("form 1", "form1"), 4, "expected a keyword, a blank and a value"},
        {"a name of another tune", kGood + "\n" + edited("names 如梦令 宴桃源", "names 忆仙姿 宴桃源").substr(12), 12,
         "宴桃源 is also a name of 如梦令"},
        {"a form twice", kGood + "\n" + kGood.substr(12), 14, "has a form 1 already"},
        {"not UTF-8", edited("example 如梦", "example \xff如梦"), 10, "not UTF-8"},
    };
    for (const Row& row : rows) {
        // Every row must fail as Malformed, carry the file name given to parse, point at the
        // expected line, and contain the expected phrase.
        auto parsed = TuneBook::parse(row.text, "tunes.txt");
        ASSERT_TRUE(std::holds_alternative<rhymes::LexiconError>(parsed)) << row.name;
        const rhymes::LexiconError& error = std::get<rhymes::LexiconError>(parsed);
        EXPECT_EQ(error.kind, rhymes::LexiconError::Kind::Malformed) << row.name;
        EXPECT_EQ(error.file, "tunes.txt") << row.name;
        EXPECT_EQ(error.line, row.line) << row.name << ": " << error.reason;
        EXPECT_NE(error.reason.find(row.says), std::string::npos) << row.name << ": " << error.reason;
    }
}

TEST(TuneBook, SaysWhyAMissingTableCannotBeRead)
{
    // Appending .missing names a file that does not exist, which must give CannotRead, not
    // Malformed, along with some reason.
    auto loaded = TuneBook::load(std::string(TUNES_SHIPPED_TABLE) + ".missing");
    ASSERT_TRUE(std::holds_alternative<rhymes::LexiconError>(loaded));
    EXPECT_EQ(std::get<rhymes::LexiconError>(loaded).kind, rhymes::LexiconError::Kind::CannotRead);
    EXPECT_FALSE(std::get<rhymes::LexiconError>(loaded).reason.empty());
}

}  // namespace
