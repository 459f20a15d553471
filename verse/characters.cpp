#include "verse/characters.h"

#include "rhymes/traditional.h"

#include <algorithm>

namespace verse {

using rhymes::ToneClass;

CharacterReader::CharacterReader(const rhymes::Lexicon& lexicon, const rhymes::RhymeBooks& books,
                                 rhymes::Scheme scheme)
    : lexicon_(lexicon), books_(books), scheme_(scheme), book_(books.of(scheme))
{
}

const CharacterFacts& CharacterReader::of(const std::string& character)
{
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

ToneClass CharacterReader::groupClass(int group) const
{
    return book_ ? book_->groupClass(group) : ToneClass::Both;
}

namespace {

void addUnique(std::vector<int>& groups, int group)
{
    if (group >= 0 && std::find(groups.begin(), groups.end(), group) == groups.end())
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
    // Poems are often pasted in traditional characters, which the books and the lexicon hold
    // in their simplified forms; a character known as written is taken as written.
    std::string character = written;
    const auto knows = [&](const std::string& c) {
        return (book_ && !book_->groupsOf(c).empty()) || !lexicon_.readingsOf(c).empty();
    };
    if (!knows(character)) {
        std::string simplified = rhymes::toSimplified(character);
        if (!simplified.empty() && simplified != character && knows(simplified))
            character = std::move(simplified);
    }

    CharacterFacts facts;
    std::vector<std::string> readings;
    const std::vector<std::vector<rhymes::Syllable>> modern = lexicon_.readingsOf(character);
    if (book_) {
        for (const int group : book_->groupsOf(character)) {
            addUnique(facts.groups, group);
            readings.push_back(std::string(book_->groupName(group)) + " "
                               + std::string(rhymes::toneClassMark(book_->groupClass(group))));
        }
        facts.toneClass = book_->classOf(character);
        const rhymes::RhymeBook& other = book_ == &books_.pingshui ? books_.cilin : books_.pingshui;
        if (facts.toneClass == ToneClass::None)
            facts.toneClass = other.classOf(character);
    }
    if (!book_ || facts.toneClass == ToneClass::None) {
        // The modern tones of every reading: a book that lacks the character says nothing of
        // its old tone, and the modern one is the best guess left.
        for (const std::vector<rhymes::Syllable>& reading : modern) {
            if (reading.size() != 1)
                continue;
            facts.toneClass = facts.toneClass | rhymes::toneClassOfTone(reading[0].tone);
            if (!book_) {
                addUnique(facts.groups, rhymes::rhymeGroupId(scheme_, reading[0]));
                readings.push_back(reading[0].marked());
            }
        }
    }
    if (!book_) {
        std::sort(readings.begin(), readings.end());
        readings.erase(std::unique(readings.begin(), readings.end()), readings.end());
    }
    facts.readings = joined(readings);
    return facts;
}

}  // namespace verse
