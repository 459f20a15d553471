/*
 * Lays a text's 句, known only by their lengths, onto a form's lines. fitShape lets a 句 end only at
 * one of a line's 读 or at its end, and shapeDistance scores forms that do not fit by an edit
 * distance over the same lengths.
 */
#include "verse/tuneshape.h"

#include <algorithm>

namespace verse {

std::optional<std::vector<std::size_t>> fitShape(const std::vector<std::size_t>& lengths, const TuneForm& form)
{
    std::vector<std::size_t> first;
    first.reserve(form.lines.size() + 1);
    std::size_t piece = 0;
    for (const TuneLine& line : form.lines) {
        first.push_back(piece);
        // The line's breaks: each 读, then its end. A 句 must end at one of them.
        std::size_t start = 0, filled = 0;
        // A 句 may run on past a 读 but not past its own length: a 9-position line with a 读 after 6
        // takes [6, 3] or [9], but not [7, 2].
        const auto breakAt = [&](std::size_t at) {
            filled = at - start;
            if (piece >= lengths.size() || filled > lengths[piece])
                return false;
            if (filled == lengths[piece]) {
                ++piece;
                start = at;
                filled = 0;
            }
            return true;
        };
        for (const int pause : line.pauses)
            if (!breakAt(static_cast<std::size_t>(pause)))
                return std::nullopt;
        if (!breakAt(line.positions.size()) || filled != 0)
            return std::nullopt;
    }
    if (piece != lengths.size())
        return std::nullopt;
    first.push_back(piece);
    return first;
}

std::size_t shapeDistance(const std::vector<std::size_t>& lengths, const TuneForm& form)
{
    // Single row: after pass i, row[j] is the distance from the first i lengths to the first j
    // lines. For example, [6, 6] against three lines of 6 positions gives 1.
    std::vector<std::size_t> row(form.lines.size() + 1);
    for (std::size_t j = 0; j <= form.lines.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= lengths.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= form.lines.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = lengths[i - 1] == form.lines[j - 1].positions.size();
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[form.lines.size()];
}

}  // namespace verse
