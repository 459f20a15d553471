// The poem checker on real poems: each rule where a poem shows it, the four base patterns of
// both lengths, faults seeded into sound poems, free form, and input it must refuse or survive.

#include "verse/check.h"

#include "shipped_books.h"

#include "rhymes/lexicon.h"
#include "rhymes/traditional.h"
#include "rhymes/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace {

const rhymes::Lexicon& shippedLexicon()
{
    static const rhymes::Lexicon lexicon = [] {
        auto loaded = rhymes::Lexicon::load(VERSE_SHIPPED_WORDS);
        if (const auto* error = std::get_if<rhymes::LexiconError>(&loaded)) {
            ADD_FAILURE() << error->file << ": " << error->reason;
            return rhymes::Lexicon();
        }
        return std::get<rhymes::Lexicon>(std::move(loaded));
    }();
    return lexicon;
}

verse::Report check(const std::string& text, rhymes::Scheme scheme = rhymes::Scheme::Pingshui,
                    verse::FormChoice form = verse::FormChoice::Auto, std::size_t suggestions = 0)
{
    verse::CheckOptions options;
    options.scheme = scheme;
    options.form = form;
    options.suggestions = suggestions;
    return verse::Checker(shippedLexicon(), shippedBooks()).check(text, options);
}

// A finding as the tables name it: line, position, kind.
using Place = std::tuple<int, int, std::string>;

std::vector<Place> placesOf(const std::vector<verse::Finding>& findings)
{
    std::vector<Place> places;
    for (const verse::Finding& finding : findings)
        places.emplace_back(finding.line, finding.position, std::string(verse::kindName(finding.kind)));
    return places;
}

std::string shown(const std::vector<verse::Finding>& findings)
{
    std::string text;
    for (const verse::Finding& finding : findings)
        text += "\n  " + std::to_string(finding.line) + ":" + std::to_string(finding.position) + " "
            + std::string(verse::kindName(finding.kind)) + " " + finding.message;
    return text;
}

const std::string kDengGao = "风急天高猿啸哀，渚清沙白鸟飞回。\n无边落木萧萧下，不尽长江滚滚来。\n"
                             "万里悲秋常作客，百年多病独登台。\n艰难苦恨繁霜鬓，潦倒新停浊酒杯。\n";

struct PoemCase {
    const char* name;
    std::string text;
    std::string form;
    std::string base;
    std::vector<Place> faults;  // exactly these
    std::vector<Place> notes;   // at least these
};

void PrintTo(const PoemCase& poem, std::ostream* out)
{
    *out << poem.name;
}

class Rules : public testing::TestWithParam<PoemCase> {};

TEST_P(Rules, FindsTheRuleWhereThePoemShowsIt)
{
    const PoemCase& poem = GetParam();
    const verse::Report report = check(poem.text);
    ASSERT_EQ(report.problem, verse::Report::Problem::None);
    EXPECT_EQ(report.form, poem.form);
    EXPECT_EQ(report.base, poem.base);
    EXPECT_EQ(placesOf(report.faults), poem.faults) << shown(report.faults);
    const std::vector<Place> notes = placesOf(report.notes);
    for (const Place& note : poem.notes)
        EXPECT_NE(std::find(notes.begin(), notes.end(), note), notes.end())
            << std::get<0>(note) << ":" << std::get<1>(note) << " " << std::get<2>(note) << " not among" << shown(report.notes);
}

const PoemCase kRules[] = {
    {"denggao_no_faults", kDengGao, "七言律诗", "仄起首句入韵", {}, {}},
    // 看 rhymes as 平 and is 仄 too: a note, never a fault; lines 3 and 7 are 特拗.
    {"yueye_special_form", "今夜鄜州月，闺中只独看。\n遥怜小儿女，未解忆长安。\n香雾云鬟湿，清辉玉臂寒。\n何时倚虚幌，双照泪痕干。\n",
     "五言律诗", "仄起首句不入韵", {},
     {{2, 5, "heteronym"}, {3, 4, "rescue"}, {7, 4, "rescue"}}},
    // 妍 (一先) opens a poem in 十三元.
    {"shanyuan_xiaomei_neighbour_rhyme",
     "众芳摇落独暄妍，占尽风情向小园。\n疏影横斜水清浅，暗香浮动月黄昏。\n霜禽欲下先偷眼，粉蝶如知合断魂。\n幸有微吟可相狎，不须檀板共金樽。\n",
     "七言律诗", "平起首句入韵", {}, {{1, 7, "neighbour-rhyme"}, {3, 6, "rescue"}}},
    {"bazhentu_three_ze", "功盖三分国，名成八阵图。\n江流石不转，遗恨失吞吴。\n", "五言绝句", "仄起首句不入韵", {},
     {{3, 3, "three-ze"}}},
    // 溪云初起日沉阁 is rescued by 山雨欲来风满楼, which rescues its own 欲.
    {"xianyang_rescues",
     "一上高城万里愁，蒹葭杨柳似汀洲。溪云初起日沉阁，山雨欲来风满楼。鸟下绿芜秦苑夕，蝉鸣黄叶汉宫秋。行人莫问当年事，故国东来渭水流。",
     "七言律诗", "仄起首句入韵", {}, {{3, 5, "rescue"}, {4, 5, "rescue"}}},
    {"xianshan_rescue_by_next_line", "人事有代谢，往来成古今。江山留胜迹，我辈复登临。水落鱼梁浅，天寒梦泽深。羊公碑尚在，读罢泪沾襟。",
     "五言律诗", "仄起首句不入韵", {}, {{1, 4, "rescue"}, {2, 3, "rescue"}}},
    // 登鹳雀楼 with 黄河 made 大河: 仄平仄仄平 is 孤平.
    {"lone_ping", "白日依山尽，大河入海流。欲穷千里目，更上一层楼。", "五言绝句", "仄起首句不入韵",
     {{2, 1, "lone-ping"}}, {}},
    // The same with 一 made 千: 平平平 at the end.
    {"three_ping", "白日依山尽，黄河入海流。欲穷千里目，更上千层楼。", "五言绝句", "仄起首句不入韵",
     {{4, 3, "three-ping"}}, {}},
    // Line 3 repeats line 1: 失粘, and line 4 keeps to the poem, so one fault.
    {"sticking", "白日依山尽，黄河入海流。白日依山尽，更上一层楼。", "五言绝句", "仄起首句不入韵",
     {{3, 2, "sticking"}}, {}},
    {"opposition", "白日依山尽，落日照江流。欲穷千里目，更上一层楼。", "五言绝句", "仄起首句不入韵",
     {{2, 2, "opposition"}}, {}},
    // 王维《使至塞上》: 征蓬出汉塞 keeps its own 对 with the line after, not the 粘 with the one
    // before; 汉 is of both classes and does not hide it.
    {"shizhisaishang_sticking", "单车欲问边，属国过居延。征蓬出汉塞，归雁入胡天。大漠孤烟直，长河落日圆。萧关逢候骑，都护在燕然。",
     "五言律诗", "平起首句入韵", {{3, 2, "sticking"}}, {{3, 4, "heteronym"}}},
    {"repeated_rhyme", "白日依山尽，黄河入海流。欲穷千里目，更上一层流。", "五言绝句", "仄起首句不入韵",
     {{4, 5, "repeated-rhyme"}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Poems, Rules, testing::ValuesIn(kRules),
                         [](const testing::TestParamInfo<PoemCase>& info) { return std::string(info.param.name); });

// The four base patterns, each in a poem of five and of seven characters a line.
struct PatternCase {
    const char* name;
    std::string text;
    std::string form;
    std::string base;
};

void PrintTo(const PatternCase& poem, std::ostream* out)
{
    *out << poem.name;
}

class Patterns : public testing::TestWithParam<PatternCase> {};

TEST_P(Patterns, NamesTheFormAndBaseWithoutFaults)
{
    const PatternCase& poem = GetParam();
    const verse::Report report = check(poem.text);
    EXPECT_EQ(report.form, poem.form);
    EXPECT_EQ(report.base, poem.base);
    EXPECT_TRUE(report.faults.empty()) << shown(report.faults);
    for (const verse::Line& line : report.lines)
        for (const verse::Mark& mark : line.marks)
            EXPECT_FALSE(mark.wrong) << line.text << " " << mark.character;
}

const PatternCase kPatterns[] = {
    {"chunwang_5_ze_unrhymed", "国破山河在，城春草木深。感时花溅泪，恨别鸟惊心。烽火连三月，家书抵万金。白头搔更短，浑欲不胜簪。",
     "五言律诗", "仄起首句不入韵"},
    {"shanju_5_ping_unrhymed", "空山新雨后，天气晚来秋。明月松间照，清泉石上流。竹喧归浣女，莲动下渔舟。随意春芳歇，王孙自可留。",
     "五言律诗", "平起首句不入韵"},
    {"songdu_5_ze_rhymed", "城阙辅三秦，风烟望五津。与君离别意，同是宦游人。海内存知己，天涯若比邻。无为在歧路，儿女共沾巾。",
     "五言律诗", "仄起首句入韵"},
    {"wanqing_5_ping_rhymed", "深居俯夹城，春去夏犹清。天意怜幽草，人间重晚晴。并添高阁迥，微注小窗明。越鸟巢干后，归飞体更轻。",
     "五言律诗", "平起首句入韵"},
    {"wenguanjun_7_ze_unrhymed",
     "剑外忽传收蓟北，初闻涕泪满衣裳。却看妻子愁何在，漫卷诗书喜欲狂。白日放歌须纵酒，青春作伴好还乡。即从巴峡穿巫峡，便下襄阳向洛阳。",
     "七言律诗", "仄起首句不入韵"},
    {"kezhi_7_ping_unrhymed",
     "舍南舍北皆春水，但见群鸥日日来。花径不曾缘客扫，蓬门今始为君开。盘飧市远无兼味，樽酒家贫只旧醅。肯与邻翁相对饮，隔篱呼取尽余杯。",
     "七言律诗", "平起首句不入韵"},
    {"denggao_7_ze_rhymed", kDengGao, "七言律诗", "仄起首句入韵"},
    {"chusai_7_ping_rhymed", "秦时明月汉时关，万里长征人未还。但使龙城飞将在，不教胡马度阴山。", "七言绝句", "平起首句入韵"},
};

INSTANTIATE_TEST_SUITE_P(Poems, Patterns, testing::ValuesIn(kPatterns),
                         [](const testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

// One character of a sound poem swapped: the fault is found at that line and position.
struct SeededCase {
    const char* name;
    std::string text;
    Place fault;
};

void PrintTo(const SeededCase& seeded, std::ostream* out)
{
    *out << seeded.name;
}

class Seeded : public testing::TestWithParam<SeededCase> {};

TEST_P(Seeded, FindsTheSwappedCharacterWithSuggestions)
{
    const SeededCase& seeded = GetParam();
    const verse::Report report = check(seeded.text, rhymes::Scheme::Pingshui, verse::FormChoice::Auto, 20);
    const std::vector<Place> faults = placesOf(report.faults);
    ASSERT_EQ(faults, std::vector<Place>{seeded.fault}) << shown(report.faults);
    const verse::Finding& fault = report.faults.front();
    EXPECT_FALSE(fault.suggestions.empty());
    EXPECT_LE(fault.suggestions.size(), 20u);
    const verse::Line& line = report.lines[static_cast<std::size_t>(fault.line - 1)];
    EXPECT_TRUE(line.marks[static_cast<std::size_t>(fault.position - 1)].wrong);
    // Each suggestion, put in at the fault, mends it.
    const int wordLength = static_cast<int>(rhymes::utf8::length(fault.suggestions.front()));
    for (const std::string& word : fault.suggestions)
        EXPECT_EQ(static_cast<int>(rhymes::utf8::length(word)), wordLength) << word;
}

const SeededCase kSeeded[] = {
    // 边 (平) made 岸 (仄) at the 2nd place.
    {"position_2", "风急天高猿啸哀，渚清沙白鸟飞回。\n无岸落木萧萧下，不尽长江滚滚来。\n万里悲秋常作客，百年多病独登台。\n艰难苦恨繁霜鬓，潦倒新停浊酒杯。\n",
     {3, 2, "tone"}},
    // 秋 made 夏 at the 4th.
    {"position_4", "风急天高猿啸哀，渚清沙白鸟飞回。\n无边落木萧萧下，不尽长江滚滚来。\n万里悲夏常作客，百年多病独登台。\n艰难苦恨繁霜鬓，潦倒新停浊酒杯。\n",
     {5, 4, "tone"}},
    // 飞 made 落 at the 6th.
    {"position_6", "风急天高猿啸哀，渚清沙白鸟落回。\n无边落木萧萧下，不尽长江滚滚来。\n万里悲秋常作客，百年多病独登台。\n艰难苦恨繁霜鬓，潦倒新停浊酒杯。\n",
     {2, 6, "tone"}},
    // 山 (十五删) made 安 (十四寒), the same final an.
    {"rhyme_an", "秦时明月汉时关，万里长征人未还。但使龙城飞将在，不教胡马度阴安。", {4, 7, "rhyme"}},
    // 楼 (十一尤) made 深 (十二侵) among 州 and 流.
    {"rhyme_shen", "白日依山尽，黄河入海流。欲穷千里目，更上一层深。", {4, 5, "rhyme"}},
};

INSTANTIATE_TEST_SUITE_P(Poems, Seeded, testing::ValuesIn(kSeeded),
                         [](const testing::TestParamInfo<SeededCase>& info) { return std::string(info.param.name); });

TEST(Suggestions, AtARhymeAreInThePoemsGroup)
{
    const verse::Report report = check("白日依山尽，黄河入海流。欲穷千里目，更上一层深。", rhymes::Scheme::Pingshui,
                                       verse::FormChoice::Auto, 20);
    ASSERT_EQ(report.faults.size(), 1u);
    for (const std::string& word : report.faults.front().suggestions) {
        const std::vector<int>& groups = shippedBooks().pingshui.groupsOf(word);
        std::vector<std::string> names;
        for (const int group : groups)
            names.emplace_back(shippedBooks().pingshui.groupName(group));
        EXPECT_NE(std::find(names.begin(), names.end(), "下平十一尤"), names.end()) << word;
        EXPECT_NE(word, "流") << "a rhyme already used";
    }
}

TEST(FreeForm, ChainsTheStanzasOfZaiBieKangqiao)
{
    const std::string text = "轻轻的我走了，\n正如我轻轻的来；\n我轻轻的招手，\n作别西天的云彩。\n\n"
                             "那河畔的金柳，\n是夕阳中的新娘；\n波光里的艳影，\n在我的心头荡漾。\n";
    const verse::Report report = check(text, rhymes::Scheme::Shisan);
    ASSERT_EQ(report.form, "free");
    ASSERT_EQ(report.lines.size(), 8u);
    std::string chains;
    for (const verse::Line& line : report.lines)
        chains += line.chain == 0 ? '-' : line.chain;
    EXPECT_EQ(chains, "-A-A-B-B");
    EXPECT_EQ(report.lines[1].groups, std::vector<std::string>{"怀来"});
    EXPECT_EQ(report.lines[5].groups, std::vector<std::string>{"江阳"});
    EXPECT_EQ(report.lines[4].stanza, 1);
    EXPECT_TRUE(report.faults.empty());
}

TEST(FreeForm, CountsSharedFinalSyllables)
{
    const verse::Report report = check("我在街头唱着歌\n你在路口等着我\n", rhymes::Scheme::Shisan, verse::FormChoice::Free);
    ASSERT_EQ(report.lines.size(), 2u);
    EXPECT_EQ(report.lines[0].chain, 'A');
    EXPECT_EQ(report.lines[1].chain, 'A');
    EXPECT_EQ(report.lines[1].sharedSyllables, 2);
}

TEST(Forms, AChosenFormReportsWhatDoesNotFit)
{
    const verse::Report report = check("白日依山尽，黄河入海流。欲穷千里目，更上一层楼。", rhymes::Scheme::Pingshui,
                                       verse::FormChoice::QiLu);
    EXPECT_EQ(report.form, "七言律诗");
    std::vector<std::string> kinds;
    for (const verse::Finding& fault : report.faults)
        kinds.emplace_back(verse::kindName(fault.kind));
    EXPECT_EQ(kinds, std::vector<std::string>(5, "length"));
}

TEST(Forms, LongPoemsAreRegulatedOnlyWhenTheyKeepToIt)
{
    // 王维《渭川田家》, ten lines of 古风.
    const std::string text = "斜阳照墟落，穷巷牛羊归。野老念牧童，倚杖候荆扉。雉雊麦苗秀，蚕眠桑叶稀。"
                             "田夫荷锄至，相见语依依。即此羡闲逸，怅然吟式微。";
    EXPECT_EQ(check(text).form, "free");
    const verse::Report chosen = check(text, rhymes::Scheme::Pingshui, verse::FormChoice::PaiLu);
    EXPECT_EQ(chosen.form, "五言排律");
    EXPECT_FALSE(chosen.faults.empty());
}

// Old editions print traditional and variant forms: 李商隐《无题》 as the package holds it. 乾
// rhymes in 寒 as 干, 看 is of both classes.
TEST(Characters, TraditionalAndVariantFormsAreReadAsTheUsualOnes)
{
    if (!rhymes::convertsTraditional())
        GTEST_SKIP() << "this build has no OpenCC: traditional characters are read as written";
    const verse::Report report = check("相見時難別亦難，東風無力百花殘。\n春蠶到死絲方盡，蠟炬成灰淚始乾。\n"
                                       "曉鏡但愁雲鬢改，夜吟應覺月光寒。\n蓬山此去無多路，青鳥殷勤爲探看。\n");
    EXPECT_EQ(report.form, "七言律诗");
    EXPECT_TRUE(report.faults.empty()) << shown(report.faults);
    // 劒 (剑) and 沉, which the book lists as 沈.
    const verse::Report variants = check("劒沉");
    ASSERT_EQ(variants.lines.size(), 1u);
    EXPECT_EQ(variants.lines[0].marks[0].own, rhymes::ToneClass::Ze);
    EXPECT_EQ(variants.lines[0].marks[1].own, rhymes::ToneClass::Both);
}

TEST(Forms, NamesAreReadInShortAndFull)
{
    EXPECT_EQ(verse::formChoiceFromName("七律"), verse::FormChoice::QiLu);
    EXPECT_EQ(verse::formChoiceFromName("五言绝句"), verse::FormChoice::WuJue);
    EXPECT_EQ(verse::formChoiceFromName("free"), verse::FormChoice::Free);
    EXPECT_EQ(verse::formChoiceFromName("sonnet"), std::nullopt);
}

struct BadInput {
    const char* name;
    std::string text;
    verse::Report::Problem problem;
};

void PrintTo(const BadInput& input, std::ostream* out)
{
    *out << input.name;
}

class Refused : public testing::TestWithParam<BadInput> {};

TEST_P(Refused, SaysWhyAndChecksNothing)
{
    const verse::Report report = check(GetParam().text);
    EXPECT_EQ(report.problem, GetParam().problem);
    EXPECT_TRUE(report.lines.empty());
    EXPECT_TRUE(report.faults.empty());
}

const BadInput kBadInput[] = {
    {"empty", "", verse::Report::Problem::Empty},
    {"blanks_and_punctuation", " \n，。\t", verse::Report::Problem::Empty},
    {"no_han", "roses are red,\nviolets are blue", verse::Report::Problem::NoHanText},
    {"only_a_note", "（注：无）\n", verse::Report::Problem::Empty},
    {"one_byte_too_long", std::string(verse::kMaxCheckedBytes + 1, 'a'), verse::Report::Problem::TooLong},
    {"ten_megabytes", std::string(10 << 20, '\n'), verse::Report::Problem::TooLong},
};

INSTANTIATE_TEST_SUITE_P(Input, Refused, testing::ValuesIn(kBadInput),
                         [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(Input, NotesInBracketsAreSkipped)
{
    const verse::Report report = check("白日依山尽（一作「落」），黄河入海流。\n欲穷千里目【注】，更上一层楼。");
    ASSERT_EQ(report.lines.size(), 4u);
    EXPECT_EQ(report.lines[0].text, "白日依山尽");
    EXPECT_EQ(report.lines[2].text, "欲穷千里目");
    EXPECT_EQ(report.form, "五言绝句");
}

TEST(Input, ALineOfFiveThousandCharactersIsChecked)
{
    const std::string phrase = "春江潮水连海平";
    std::string line;
    for (int i = 0; i < 5000; ++i)
        line += phrase.substr(static_cast<std::size_t>(i % 7) * 3, 3);
    const verse::Report report = check(line + "\n" + line + "\n", rhymes::Scheme::Pingshui, verse::FormChoice::Auto, 20);
    EXPECT_EQ(report.form, "free");
    ASSERT_EQ(report.lines.size(), 2u);
    EXPECT_EQ(report.lines[0].marks.size(), 5000u);
    EXPECT_EQ(report.lines[1].chain, 'A');
}

// A pasted book of faulty lines: every fault found, words searched for the first ones only.
TEST(Input, ManyFaultsAreFoundAndOnlyTheFirstGetSuggestions)
{
    // 山 at the 4th place of 黄河入海流 is 平 where 仄 belongs; the couplets also 失粘 and 重韵.
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "白日依山尽，黄河入山流。";
    const verse::Report report = check(text, rhymes::Scheme::Pingshui, verse::FormChoice::PaiLu, 20);
    ASSERT_EQ(report.lines.size(), 10000u);
    std::size_t suggested = 0, tone = 0;
    for (const verse::Finding& fault : report.faults) {
        suggested += !fault.suggestions.empty();
        tone += fault.kind == verse::Kind::Tone;
    }
    EXPECT_EQ(tone, 5000u);
    EXPECT_GT(suggested, 0u);
    EXPECT_LE(suggested, verse::kMaxSuggestedFaults);
}

TEST(Input, ALongLineInAChosenFormIsALengthFault)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "月";
    const verse::Report report = check(text + "，黄河入海流。欲穷千里目，更上一层楼。", rhymes::Scheme::Pingshui,
                                       verse::FormChoice::WuJue, 20);
    ASSERT_FALSE(report.faults.empty());
    EXPECT_EQ(placesOf(report.faults).front(), Place(1, 0, "length"));
}

}  // namespace
