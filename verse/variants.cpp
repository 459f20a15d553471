#include "verse/variants.h"

#include <algorithm>
#include <iterator>

namespace verse {

namespace {

struct Variant {
    std::string_view variant;
    std::string_view usual;
};

// One row a variant and its usual form, chosen from the characters of 全唐诗 (chinese-poetry
// 2.0.1) that nothing else read, where the two are read alike in the books; and 沉, which the
// books list only as its old form 沈 (chén, 十二侵).
constexpr Variant kVariants[] = {
    {"佀", "似"}, {"倂", "并"}, {"勑", "敕"}, {"匳", "奁"}, {"嵓", "岩"}, {"嶤", "峣"}, {"巵", "卮"},
    {"悞", "误"}, {"慙", "惭"}, {"搘", "支"}, {"攲", "欹"}, {"敧", "欹"}, {"枒", "桠"}, {"氊", "毡"},
    {"濶", "阔"}, {"炁", "气"}, {"熳", "漫"}, {"珮", "佩"}, {"瓌", "瑰"}, {"甎", "砖"}, {"皐", "皋"},
    {"磵", "涧"}, {"秖", "祗"}, {"秪", "祗"}, {"竚", "伫"}, {"粧", "妆"}, {"緜", "绵"}, {"罇", "樽"},
    {"羣", "群"}, {"藂", "丛"}, {"虵", "蛇"}, {"蟇", "蟆"}, {"衞", "卫"}, {"袴", "裤"}, {"覊", "羁"},
    {"覰", "觑"}, {"輙", "辄"}, {"輭", "软"}, {"轝", "舆"}, {"鄽", "廛"}, {"鉏", "锄"}, {"鏁", "锁"},
    {"逈", "迥"}, {"隟", "隙"}, {"隣", "邻"}, {"頳", "赪"}, {"頴", "颖"}, {"顇", "悴"}, {"駞", "驼"},
    {"髪", "发"}, {"髴", "佛"}, {"鬬", "斗"}, {"鰕", "虾"}, {"鳯", "凤"}, {"鵶", "鸦"}, {"鷰", "燕"},
    {"鸎", "莺"}, {"鼈", "鳖"}, {"劒", "剑"}, {"堦", "阶"}, {"塲", "场"}, {"塼", "砖"}, {"牋", "笺"},
    {"沉", "沈"},
};

}  // namespace

std::string_view usualForm(std::string_view character)
{
    for (const Variant& row : kVariants)
        if (row.variant == character)
            return row.usual;
    return {};
}

}  // namespace verse
