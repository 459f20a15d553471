// 词 checked against the 词谱 with the shipped lexicon, rhyme books and tunes, as the programs
// load them beside the programs: famous 词 found from their text alone, a form of each kind of
// rhyme, and faults seeded at a known 句 and position.

#include "verse/check.h"
#include "verse/tunes.h"

#include "rhymes/classical.h"
#include "rhymes/lexicon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Shipped {
    std::unique_ptr<rhymes::Lexicon> lexicon;
    rhymes::RhymeBooks books;
    verse::TuneBook tunes;
};

const Shipped& shipped()
{
    static const Shipped data = [] {
        Shipped loaded;
        const std::string words = TUNES_BUILD_WORDS;
        auto lexicon = rhymes::Lexicon::load(words);
        if (auto* error = std::get_if<rhymes::LexiconError>(&lexicon))
            ADD_FAILURE() << error->file << ": " << error->reason;
        else
            loaded.lexicon = std::make_unique<rhymes::Lexicon>(std::move(std::get<rhymes::Lexicon>(lexicon)));
        auto books = rhymes::loadRhymeBooks(words);
        if (auto* error = std::get_if<rhymes::LexiconError>(&books))
            ADD_FAILURE() << error->file << ": " << error->reason;
        else
            loaded.books = std::move(std::get<rhymes::RhymeBooks>(books));
        auto tunes = verse::TuneBook::load(verse::tuneBookPath(words));
        if (auto* error = std::get_if<rhymes::LexiconError>(&tunes))
            ADD_FAILURE() << error->file << ": " << error->reason;
        else
            loaded.tunes = std::move(std::get<verse::TuneBook>(tunes));
        return loaded;
    }();
    return data;
}

verse::Report check(const std::string& text, const char* tune = nullptr)
{
    const Shipped& data = shipped();
    if (!data.lexicon)
        return {};
    verse::CheckOptions options;
    options.suggestions = 0;
    options.tunes = &data.tunes;
    if (tune) {
        const std::vector<const verse::Tune*> found = data.tunes.find(tune);
        EXPECT_EQ(found.size(), 1u) << tune;
        options.tune = found.empty() ? nullptr : found.front();
    }
    return verse::Checker(*data.lexicon, data.books).check(text, options);
}

std::string faultsOf(const verse::Report& report)
{
    std::string text;
    for (const verse::Finding& fault : report.faults)
        text += std::string(verse::kindName(fault.kind)) + " " + std::to_string(fault.line) + ":"
            + std::to_string(fault.position) + "; ";
    return text;
}

const std::string kRumengling = "常记溪亭日暮，沉醉不知归路。兴尽晚回舟，误入藕花深处。争渡，争渡，惊起一滩鸥鹭。";

// The form checked, and its faults as kind line:position, for a famous 词 with no tune given.
TEST(CiCheck, FindsTheTuneOfFamousCiFromTheirTextAlone)
{
    struct Row {
        const char* name;
        std::string text;
        const char* tune;
        int form;
        const char* faults;
    };
    const Row rows[] = {
        {"李清照 如梦令", kRumengling, "如梦令", 1, ""},
        {"苏轼 水调歌头",
         "明月几时有？把酒问青天。不知天上宫阙，今夕是何年。我欲乘风归去，又恐琼楼玉宇，高处不胜寒。起舞弄清影，何似在人间。\n"
         "转朱阁，低绮户，照无眠。不应有恨，何事长向别时圆？人有悲欢离合，月有阴晴圆缺，此事古难全。但愿人长久，千里共婵娟。",
         // 缺 is 第十八部, 合 第十九部: 苏轼 rhymes the two neighbours together.
         "水调歌头", 3, "rhyme 16:6; "},
        {"苏轼 念奴娇",
         "大江东去，浪淘尽，千古风流人物。故垒西边，人道是，三国周郎赤壁。乱石穿空，惊涛拍岸，卷起千堆雪。江山如画，一时多少豪杰。\n"
         "遥想公瑾当年，小乔初嫁了，雄姿英发。羽扇纶巾，谈笑间，樯橹灰飞烟灭。故国神游，多情应笑我，早生华发。人生如梦，一尊还酹江月。",
         // 壁 is 第十七部 among 第十八部 rhymes, and 发 rhymes twice.
         "念奴娇", 2, "rhyme 4:9; repeated-rhyme 17:4; "},
        {"岳飞 满江红",
         "怒发冲冠，凭栏处、潇潇雨歇。抬望眼、仰天长啸，壮怀激烈。三十功名尘与土，八千里路云和月。莫等闲、白了少年头，空悲切。\n"
         "靖康耻，犹未雪。臣子恨，何时灭。驾长车，踏破贺兰山缺。壮志饥餐胡虏肉，笑谈渴饮匈奴血。待从头、收拾旧山河，朝天阙。",
         // The only form of its 句 is 又一体 3, whose every position is 平 or 仄 as its own example has them.
         "满江红", 3, nullptr},
        {"辛弃疾 青玉案",
         "东风夜放花千树。更吹落、星如雨。宝马雕车香满路。凤箫声动，玉壶光转，一夜鱼龙舞。\n"
         "蛾儿雪柳黄金缕。笑语盈盈暗香去。众里寻他千百度。蓦然回首，那人却在，灯火阑珊处。",
         // 转 and 在 end 句 that the 正体 rhymes and 辛弃疾 does not.
         "青玉案", 1, "rhyme 5:4; rhyme 11:4; "},
        // 来 is 第五部 among 第三部 rhymes, the neighbours 宋词 rhyme together: a note, no fault.
        {"晏殊 浣溪沙", "一曲新词酒一杯。去年天气旧亭台。夕阳西下几时回。无可奈何花落去，似曾相识燕归来。小园香径独徘徊。", "浣溪沙", 1,
         ""},
        {"辛弃疾 西江月", "明月别枝惊鹊，清风半夜鸣蝉。稻花香里说丰年，听取蛙声一片。七八个星天外，两三点雨山前。旧时茅店社林边，路转溪桥忽见。",
         "西江月", 1, ""},
        {"温庭筠 菩萨蛮", "小山重叠金明灭，鬓云欲度香腮雪。懒起画蛾眉，弄妆梳洗迟。照花前后镜，花面交相映。新帖绣罗襦，双双金鹧鸪。",
         "菩萨蛮", 1, ""},
        {"李煜 虞美人",
         "春花秋月何时了，往事知多少。小楼昨夜又东风，故国不堪回首月明中。雕栏玉砌应犹在，只是朱颜改。问君能有几多愁，恰似一江春水向东流。",
         "虞美人", 1, ""},
    };
    for (const Row& row : rows) {
        const verse::Report report = check(row.text);
        EXPECT_EQ(report.form, "词") << row.name;
        EXPECT_EQ(report.tune.name, row.tune) << row.name;
        EXPECT_EQ(report.tune.form, row.form) << row.name;
        if (row.faults) {
            EXPECT_EQ(faultsOf(report), row.faults) << row.name;
        }
    }
}

TEST(CiCheck, ChecksEachKindOfRhyme)
{
    // One chain, with 叠: 争渡 twice is the tune's repeat, no 重韵.
    const verse::Report rumengling = check(kRumengling);
    ASSERT_EQ(rumengling.lines.size(), 7u);
    for (const verse::Line& line : rumengling.lines)
        if (line.rhymePosition) {
            EXPECT_EQ(line.chain, 'A') << line.text;
        }
    EXPECT_EQ(rumengling.lines[5].text, "争渡");
    EXPECT_TRUE(rumengling.lines[5].rhymeOk);

    // 平仄通叶: 片 and 见 are 仄 in the 部 of the 平 rhymes 蝉 年 前 边.
    const verse::Report xijiangyue =
        check("明月别枝惊鹊，清风半夜鸣蝉。稻花香里说丰年，听取蛙声一片。七八个星天外，两三点雨山前。旧时茅店社林边，路转溪桥忽见。");
    ASSERT_EQ(xijiangyue.lines.size(), 8u);
    EXPECT_EQ(xijiangyue.lines[3].chain, 'A');
    EXPECT_TRUE(xijiangyue.lines[3].rhymeOk);
    EXPECT_EQ(xijiangyue.lines[3].groups, std::vector<std::string>{"第七部仄声"});
    EXPECT_EQ(xijiangyue.lines[1].groups, std::vector<std::string>{"第七部平声"});

    // A changing rhyme: four chains, 仄 平 仄 平.
    const verse::Report pusaman =
        check("小山重叠金明灭，鬓云欲度香腮雪。懒起画蛾眉，弄妆梳洗迟。照花前后镜，花面交相映。新帖绣罗襦，双双金鹧鸪。");
    std::string chains;
    for (const verse::Line& line : pusaman.lines)
        chains += line.chain;
    EXPECT_EQ(chains, "AABBCCDD");
    EXPECT_EQ(faultsOf(pusaman), "");
}

TEST(CiCheck, FindsSeededFaultsAtTheirLineAndPosition)
{
    struct Row {
        const char* name;
        std::string text;
        const char* faults;
    };
    const Row rows[] = {
        // 花 平 → 叶 仄 where the form has 平.
        {"a tone", "常记溪亭日暮，沉醉不知归路。兴尽晚回舟，误入藕叶深处。争渡，争渡，惊起一滩鸥鹭。", "tone 4:4; "},
        // 暮 → 前: 平 and in another 部; one fault, the rhyme's.
        {"out of the chain", "常记溪亭日前，沉醉不知归路。兴尽晚回舟，误入藕花深处。争渡，争渡，惊起一滩鸥鹭。", "rhyme 1:6; "},
        {"a rhyme twice", "常记溪亭日暮，沉醉不知归暮。兴尽晚回舟，误入藕花深处。争渡，争渡，惊起一滩鸥鹭。",
         "repeated-rhyme 2:6; "},
        // The 叠 that says something else is a line of its own: 先 is out of the chain.
        {"a 叠 not repeated", "常记溪亭日暮，沉醉不知归路。兴尽晚回舟，误入藕花深处。争渡，争先，惊起一滩鸥鹭。", "rhyme 6:2; "},
        // 西江月's 叶: 阵 is 第六部, not the 第七部 of the chain.
        {"a 叶 in another 部",
         "明月别枝惊鹊，清风半夜鸣蝉。稻花香里说丰年，听取蛙声一阵。七八个星天外，两三点雨山前。旧时茅店社林边，路转溪桥忽见。", "rhyme 4:6; "},
    };
    for (const Row& row : rows) {
        const bool xijiangyue = std::string(row.text).find("明月别枝") == 0;
        const verse::Report report = check(row.text, xijiangyue ? "西江月" : "如梦令");
        EXPECT_EQ(faultsOf(report), row.faults) << row.name;
        EXPECT_EQ(report.tune.form, 1) << row.name;
    }
}

TEST(CiCheck, NamesTheNearestFormsOfAShapeThatFitsNone)
{
    // 如梦令 without its 叠 line: six 句 where every form has seven or more.
    const verse::Report report = check("如梦令\n常记溪亭日暮，沉醉不知归路。兴尽晚回舟，误入藕花深处。争渡，惊起一滩鸥鹭。");
    EXPECT_EQ(report.form, "词");
    EXPECT_EQ(report.tune.name, "如梦令");
    EXPECT_EQ(report.tune.form, 0);
    EXPECT_FALSE(report.tune.forms.empty());
    ASSERT_EQ(report.faults.size(), 1u);
    EXPECT_EQ(report.faults.front().kind, verse::Kind::Length);
    EXPECT_NE(report.faults.front().message.find("fit no form of 如梦令; the nearest: form 1 (6 6 5 6 2 2 6)"),
              std::string::npos)
        << report.faults.front().message;
}

TEST(CiCheck, ReadsATitleLineAndKeepsRegulatedVerseAPoem)
{
    // The title names the tune and is not a 句; the lines' offsets are the text's.
    const std::string titled = "如梦令·常记溪亭日暮\n" + kRumengling;
    const verse::Report report = check(titled);
    EXPECT_EQ(report.tune.name, "如梦令");
    ASSERT_EQ(report.lines.size(), 7u);
    EXPECT_EQ(titled.substr(report.lines[0].offset, report.lines[0].text.size()), "常记溪亭日暮");

    // Four lines of five characters are a 五言绝句, though 纥那曲's shape is theirs too.
    const verse::Report poem = check("床前明月光，疑是地上霜。举头望明月，低头思故乡。");
    EXPECT_EQ(poem.form, "五言绝句");
    EXPECT_TRUE(poem.tune.name.empty());
}

}  // namespace
