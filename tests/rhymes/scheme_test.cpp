// The rhyme groups of every final under every scheme, as the published tables give them.

#include "rhymes/finals.h"
#include "rhymes/scheme.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One syllable and its expected group under each scheme of finals; the last column is the final
// itself, with y- and w- syllables mapped to their medial form (yang2 gives "iang", wei4 "ui",
// you3 "iu").
struct GroupCase {
    const char* name;
    const char* syllable;
    const char* shisan;
    const char* xinyun;
    const char* tongyun;
    const char* final;
};

void PrintTo(const GroupCase& row, std::ostream* out)
{
    *out << row.name;
}

class Groups : public testing::TestWithParam<GroupCase> {};

// Parses the syllable once, then checks its group under all four schemes.
TEST_P(Groups, UnderEveryScheme)
{
    const GroupCase& row = GetParam();
    const std::optional<rhymes::Syllable> syllable = rhymes::parseSyllable(row.syllable);
    // Stops the case before the dereferences below if the syllable does not parse.
    ASSERT_TRUE(syllable) << row.syllable;
    EXPECT_EQ(rhymes::rhymeGroup(rhymes::Scheme::Shisan, *syllable), row.shisan);
    EXPECT_EQ(rhymes::rhymeGroup(rhymes::Scheme::Xinyun, *syllable), row.xinyun);
    EXPECT_EQ(rhymes::rhymeGroup(rhymes::Scheme::Tongyun, *syllable), row.tongyun);
    EXPECT_EQ(rhymes::rhymeGroup(rhymes::Scheme::Final, *syllable), row.final);
}

// The rows show where schemes part: zhi1 and ji1 share 一七 in Shisan but split into 支 and 齐 in
// Xinyun, and ong leaves eng (雍 against 英) only in Tongyun.
const GroupCase kGroups[] = {
    {"a", "ba1", "发花", "麻", "啊", "a"},
    {"ia", "jia1", "发花", "麻", "啊", "ia"},
    {"ua", "hua1", "发花", "麻", "啊", "ua"},
    {"o", "bo1", "梭波", "波", "喔", "o"},
    {"uo", "guo2", "梭波", "波", "喔", "uo"},
    {"e", "ge1", "梭波", "波", "鹅", "e"},
    {"ie", "xie2", "乜斜", "皆", "鹅", "ie"},
    {"ue", "xue2", "乜斜", "皆", "鹅", "üe"},
    {"e_circumflex", "ê2", "乜斜", "皆", "鹅", "ê"},
    {"ai", "lai2", "怀来", "开", "哀", "ai"},
    {"uai", "huai2", "怀来", "开", "哀", "uai"},
    {"ei", "fei1", "灰堆", "微", "欸", "ei"},
    {"ui", "dui1", "灰堆", "微", "欸", "ui"},
    {"wei", "wei4", "灰堆", "微", "欸", "ui"},
    {"ao", "hao3", "遥条", "豪", "熬", "ao"},
    {"iao", "tiao2", "遥条", "豪", "熬", "iao"},
    {"ou", "zhou1", "油求", "尤", "欧", "ou"},
    {"iu", "qiu2", "油求", "尤", "欧", "iu"},
    {"you", "you3", "油求", "尤", "欧", "iu"},
    {"an", "yan2", "言前", "寒", "安", "ian"},
    {"an_plain", "an1", "言前", "寒", "安", "an"},
    {"uan", "guan1", "言前", "寒", "安", "uan"},
    {"van", "quan2", "言前", "寒", "安", "üan"},
    {"en", "ren2", "人辰", "文", "恩", "en"},
    {"in", "xin1", "人辰", "文", "恩", "in"},
    {"un", "lun2", "人辰", "文", "恩", "un"},
    {"vn", "jun1", "人辰", "文", "恩", "ün"},
    {"ang", "yang2", "江阳", "唐", "昂", "iang"},
    {"ang_plain", "tang2", "江阳", "唐", "昂", "ang"},
    {"uang", "guang1", "江阳", "唐", "昂", "uang"},
    {"eng", "feng1", "中东", "庚", "英", "eng"},
    {"ing", "ming2", "中东", "庚", "英", "ing"},
    {"ueng", "weng1", "中东", "庚", "英", "ueng"},
    {"ong", "zhong1", "中东", "庚", "雍", "ong"},
    {"iong", "xiong2", "中东", "庚", "雍", "iong"},
    {"i_after_j", "ji1", "一七", "齐", "衣", "i"},
    {"i_after_b", "bi3", "一七", "齐", "衣", "i"},
    {"apical_i_after_zh", "zhi1", "一七", "支", "衣", "-i"},
    {"apical_i_after_z", "zi4", "一七", "支", "衣", "-i"},
    {"apical_i_after_r", "ri4", "一七", "支", "衣", "-i"},
    {"v_after_j", "ju4", "一七", "齐", "迂", "ü"},
    {"v_after_n", "nv3", "一七", "齐", "迂", "ü"},
    {"yu", "yu2", "一七", "齐", "迂", "ü"},
    {"er", "er2", "一七", "齐", "儿", "er"},
    {"u_after_zh", "zhu1", "姑苏", "姑", "乌", "u"},
    {"wu", "wu2", "姑苏", "姑", "乌", "u"},
};

// Names each instance after its row, which must be a valid googletest name.
INSTANTIATE_TEST_SUITE_P(Schemes, Groups, testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string(info.param.name); });

// Every final the parser can produce has a group in every scheme of finals, so no syllable of
// the lexicon falls out of a query. The rhyme books group characters instead.
TEST(Schemes, EveryFinalHasAGroup)
{
    // isClassical does not change with final, so a classical scheme runs no iterations; a negative
    // id from rhymeGroupIdOfFinal means that final has no group, and the message names it through
    // kFinals.
    for (const rhymes::Scheme scheme : rhymes::allSchemes())
        for (int final = 0; final < rhymes::kFinalCount && !rhymes::isClassical(scheme); ++final)
            EXPECT_GE(rhymes::rhymeGroupIdOfFinal(scheme, final), 0)
                << rhymes::schemeId(scheme) << " has no group for " << rhymes::kFinals[final].final;
}

TEST(Schemes, SameGroupSameId)
{
    // Dereferences the parse result, so every text passed here must be valid pinyin.
    const auto id = [](rhymes::Scheme scheme, const char* text) {
        return rhymes::rhymeGroupId(scheme, *rhymes::parseSyllable(text));
    };
    // Ids are equal exactly when groups are: zhi1 and ji1 share 一七 in Shisan, while ju1 (一七) and
    // zhu1 (姑苏) differ.
    EXPECT_EQ(id(rhymes::Scheme::Shisan, "zhi1"), id(rhymes::Scheme::Shisan, "ji1"));
    EXPECT_NE(id(rhymes::Scheme::Xinyun, "zhi1"), id(rhymes::Scheme::Xinyun, "ji1"));
    EXPECT_NE(id(rhymes::Scheme::Shisan, "ju1"), id(rhymes::Scheme::Shisan, "zhu1"));
    EXPECT_NE(id(rhymes::Scheme::Final, "ang1"), id(rhymes::Scheme::Final, "iang1"));
    // In Tongyun zhong1 and xiong2 both fall in 雍, while zheng1 falls in 英.
    EXPECT_EQ(id(rhymes::Scheme::Tongyun, "zhong1"), id(rhymes::Scheme::Tongyun, "xiong2"));
    EXPECT_NE(id(rhymes::Scheme::Tongyun, "zhong1"), id(rhymes::Scheme::Tongyun, "zheng1"));
}

// A name given to schemeFromName and the scheme it must yield.
struct NameCase {
    const char* name;
    const char* given;
    rhymes::Scheme scheme;
};

void PrintTo(const NameCase& row, std::ostream* out)
{
    *out << row.name;
}

class SchemeName : public testing::TestWithParam<NameCase> {};

TEST_P(SchemeName, IsKnown)
{
    // schemeFromName returns an optional, compared here with the expected scheme.
    EXPECT_EQ(rhymes::schemeFromName(GetParam().given), GetParam().scheme);
}

// Each scheme is known by its lowercase id and, except Final, by its Chinese name.
const NameCase kNames[] = {
    {"shisan", "shisan", rhymes::Scheme::Shisan},   {"shisan_in_chinese", "十三辙", rhymes::Scheme::Shisan},
    {"xinyun", "xinyun", rhymes::Scheme::Xinyun},   {"xinyun_in_chinese", "中华新韵", rhymes::Scheme::Xinyun},
    {"tongyun", "tongyun", rhymes::Scheme::Tongyun}, {"tongyun_in_chinese", "中华通韵", rhymes::Scheme::Tongyun},
    {"final", "final", rhymes::Scheme::Final},
    {"pingshui", "pingshui", rhymes::Scheme::Pingshui}, {"pingshui_in_chinese", "平水韵", rhymes::Scheme::Pingshui},
    {"cilin", "cilin", rhymes::Scheme::Cilin},       {"cilin_in_chinese", "词林正韵", rhymes::Scheme::Cilin},
};

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeName, testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Schemes, UnknownNames)
{
    // Matching is exact and case-sensitive: a capitalised id, an empty string and a shortened
    // Chinese name (平水 without 韵) are all rejected.
    EXPECT_FALSE(rhymes::schemeFromName("Shisan"));
    EXPECT_FALSE(rhymes::schemeFromName(""));
    EXPECT_FALSE(rhymes::schemeFromName("Pingshui"));
    EXPECT_FALSE(rhymes::schemeFromName("平水"));
}

}  // namespace
