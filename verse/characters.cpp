/*
 * Finds, once per character and scheme, what the checker needs of a character: its tone class, its
 * rhyme groups and its readings as text. CharacterReader::of serves a character from the shared
 * memo and calls lookUp only on a miss. Under a classical scheme lookUp reads the scheme's book,
 * falls back to the other book for a class, and then to the lexicon's modern tones. Under a modern
 * scheme it reads the lexicon alone. The group helpers name and classify a group id by the book
 * when there is one, else by the scheme.
 */
#include "verse/characters.h"

#include "verse/variants.h"

#include "rhymes/traditional.h"

#include <algorithm>

namespace verse {

using rhymes::ToneClass;

bool contains(const std::vector<int>& groups, int group)
{
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

CharacterReader::CharacterReader(const rhymes::Lexicon& lexicon, const rhymes::RhymeBooks& books,
                                 rhymes::Scheme scheme, CharacterMemo& memo)
    : lexicon_(lexicon), books_(books), scheme_(scheme), book_(books.of(scheme)), known_(memo)
{
}

const CharacterFacts& CharacterReader::of(const std::string& character)
{
    // The reference returned points into the memo: an unordered_map keeps its elements in place as
    // it grows, so references handed out earlier stay valid after later insertions.
    const auto found = known_.find(character);
    if (found != known_.end())
        return found->second;
    return known_.emplace(character, lookUp(character)).first->second;
}

std::string CharacterReader::groupName(int group) const
{
    if (book_)
        return std::string(book_->groupName(group));
    return std::string(rhymes::rhymeGroupName(scheme_, group));
}

std::string CharacterReader::groupNames(const std::vector<int>& groups) const
{
    std::string names;
    for (const int group : groups)
        names += (names.empty() ? "" : ", ") + groupName(group);
    return names;
}

ToneClass CharacterReader::groupClass(int group) const
{
    return book_ ? book_->groupClass(group) : ToneClass::Both;
}

namespace {

void addUnique(std::vector<int>& groups, int group)
{
    // Negative ids are dropped, and each id is kept once.
    if (group >= 0 && !contains(groups, group))
        groups.push_back(group);
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

CharacterFacts CharacterReader::lookUp(const std::string& written) const
{
    // Poems are often pasted in traditional characters, which the books and the lexicon mostly
    // hold in their simplified forms; a character is read as both, since either may be the one
    // the poet meant (乾 is qián as written, and gān as 干).
    std::vector<std::string> forms{written};
    std::string simplified = rhymes::toSimplified(written);
    if (!simplified.empty() && simplified != written)
        forms.push_back(std::move(simplified));
    // The usual form may equal the simplified one; repeats are skipped below, so a form read twice
    // adds nothing.
    const std::string_view usual = usualForm(written);
    if (!usual.empty())
        forms.emplace_back(usual);

    CharacterFacts facts;
    std::vector<std::string> readings;
    const rhymes::RhymeBook* other = nullptr;
    if (book_)
        other = book_ == &books_.pingshui ? &books_.cilin : &books_.pingshui;
    for (const std::string& character : forms) {
        if (!book_)
            break;
        for (const int group : book_->groupsOf(character)) {
            // A group already found through an earlier form is not listed again, so the readings
            // text names each group once, in the order found.
            if (contains(facts.groups, group))
                continue;
            facts.groups.push_back(group);
            readings.push_back(std::string(book_->groupName(group)) + " "
                               + std::string(rhymes::toneClassMark(book_->groupClass(group))));
        }
        facts.toneClass = facts.toneClass | book_->classOf(character);
    }
    for (const std::string& character : forms)
        if (book_ && facts.toneClass == ToneClass::None)
            facts.toneClass = other->classOf(character);
    if (!book_ || facts.toneClass == ToneClass::None) {
        // The modern tones of every reading: a book that lacks the character says nothing of
        // its old tone, and the modern one is the best guess left.
        for (const std::string& character : forms) {
            for (const std::vector<rhymes::Syllable>& reading : lexicon_.readingsOf(character)) {
                // Only one-syllable readings give the character's own tone; longer lexicon entries
                // are skipped.
                if (reading.size() != 1)
                    continue;
                facts.toneClass = facts.toneClass | rhymes::toneClassOfTone(reading[0].tone);
                if (!book_) {
                    addUnique(facts.groups, rhymes::rhymeGroupId(scheme_, reading[0]));
                    readings.push_back(reading[0].marked());
                }
            }
        }
    }
    // Under a book the readings keep the order their groups were found in; modern readings are
    // sorted and deduplicated, since several forms may share one.
    if (!book_) {
        std::sort(readings.begin(), readings.end());
        readings.erase(std::unique(readings.begin(), readings.end()), readings.end());
    }
    facts.readings = joined(readings);
    return facts;
}

}  // namespace verse
