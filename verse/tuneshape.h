#pragma once

#include "verse/tunes.h"

#include <cstddef>
#include <optional>
#include <vector>

// A 词's shape against a form's: its 句, by their lengths, laid on the form's lines.
namespace verse {

// Where the 句 of a text fall on the form's lines when their lengths fit: a line holds one 句, or
// several parted where the line has a 读 (依旧竹声新月、似当年 and 依旧竹声新月似当年 both fit
// 中仄中平中仄读仄平平韵). The result holds, for each line, the index of its first 句, and one more
// entry, the count of 句; nullopt when the lengths do not fit.
std::optional<std::vector<std::size_t>> fitShape(const std::vector<std::size_t>& lengths, const TuneForm& form);

// How far the lengths are from the form's: the fewest 句 added, dropped or changed in length
// that make them the form's lines (a 读 counted as no break), for naming the nearest forms.
std::size_t shapeDistance(const std::vector<std::size_t>& lengths, const TuneForm& form);

}  // namespace verse
