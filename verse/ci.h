#pragma once

#include "verse/characters.h"
#include "verse/check.h"
#include "verse/suggest.h"
#include "verse/text.h"
#include "verse/tunes.h"

#include <cstddef>
#include <string_view>
#include <vector>

// A 词 checked against the forms of its tune (词谱): its 句 laid on a form's lines, each position
// against the form's 平/仄 (中 free), each rhyme chain in one group of the book, a 叶 in the other
// tone class of the same 部, 叠 and 重 repeats. The checker calls it for the form 词.
namespace verse {

// A title line at the head of the text that names a tune (如梦令·常记溪亭日暮, 《念奴娇》): the
// tune, and how many bytes of the text the line takes; no tune when the first line is no title.
struct CiTitle {
    const Tune* tune = nullptr;
    std::size_t length = 0;
};
CiTitle ciTitle(std::string_view text, const TuneBook& tunes);

// Whether the 句 fit the shape of some form of the book.
bool fitsSomeForm(const std::vector<TextLine>& lines, const TuneBook& tunes);

// The report of the 词: against the given tune's forms, or with none given against every form
// its shape fits; the form with the fewest faults is the answer, the earlier on a tie. A 词 that
// fits no form gets a Length fault naming the nearest forms.
Report checkCi(const rhymes::Lexicon& lexicon, const rhymes::RhymeBooks& books, CharacterReader& reader,
               SearchMemo& searched, const std::vector<TextLine>& lines, const CheckOptions& options,
               const Tune* tune);

}  // namespace verse
