// The one search of the lexicon: candidate lists merged best first into one collector. Every
// answer goes through it: the exact and the near rhymes by finals, the rhyme books' by last
// character.

#include "rhymes/compiledlexicon.h"
#include "rhymes/finals.h"
#include "rhymes/lexicon.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <optional>
#include <queue>
#include <unordered_map>

namespace rhymes {

namespace {

// Positions best first in the order (lowest rank first), each rank read once. A large group's
// tens of thousands of matches are put in order by their ranks' digits, 11 bits at a time from
// the lowest, which costs a fraction of comparing them.
void orderByRank(const CompiledLexicon& compiled, Order order, std::vector<std::uint32_t>& positions)
{
    using Ranked = std::pair<std::uint32_t, std::uint32_t>;  // rank, position
    std::vector<Ranked> ranked(positions.size());
    std::uint32_t highest = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        ranked[i] = {compiled.rank(order, positions[i]), positions[i]};
        highest = std::max(highest, ranked[i].first);
    }
    constexpr std::size_t kFewForDigits = 256;
    if (ranked.size() < kFewForDigits) {
        std::sort(ranked.begin(), ranked.end());
    } else {
        constexpr int kDigitBits = 11;
        constexpr std::uint32_t kDigits = 1u << kDigitBits;
        std::vector<Ranked> spare(ranked.size());
        for (int shift = 0; shift < 32 && (shift == 0 || (highest >> shift) != 0); shift += kDigitBits) {
            std::vector<std::size_t> start(kDigits + 1, 0);
            for (const Ranked& one : ranked)
                ++start[((one.first >> shift) & (kDigits - 1)) + 1];
            for (std::uint32_t digit = 0; digit < kDigits; ++digit)
                start[digit + 1] += start[digit];
            for (const Ranked& one : ranked)
                spare[start[(one.first >> shift) & (kDigits - 1)]++] = one;
            ranked.swap(spare);
        }
    }
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = ranked[i].second;
}

// Counts and keeps by word. Offered best first and only exact, it decides each reading as it
// comes, so the search can stop once `limit` words are kept. With near fits a word may turn
// exact after a near reading, and where a list is not best first (--all by last character) the
// best may come last, so then every reading is held and the words decided at the end.
// Only the few entries that share their word (compiledlexicon.h) need telling apart: every
// other entry is a word of its own.
class Collector {
public:
    Collector(const CompiledLexicon& compiled, std::size_t limit, Tags leaveOut, bool holding, bool nearToo, Order order)
        : compiled_(compiled), limit_(limit), leaveOut_(leaveOut), holding_(holding),
          bestAlone_(holding && !nearToo && limit > 0), order_(order)
    {
    }

    bool full() const { return !holding_ && limit_ > 0 && keptWords_ >= limit_; }

    void offer(std::uint32_t position, const CompiledLexicon::Record& record, Lexicon::Fit fit)
    {
        const bool hidden = Tags::fromBits(record.tags).hasAny(leaveOut_);
        // An exact entry that is a word of its own is counted now and kept only while it is among
        // the best `limit` of its kind: an answer of tens of thousands is never held whole.
        if (bestAlone_ && !record.sharesWord) {
            left_ += hidden;
            exactWords_ += !hidden;
            if (hidden)
                return;
            const std::uint32_t rank = compiled_.rank(order_, position);
            if (alone_.size() < limit_) {
                alone_.push({rank, position});
            } else if (rank < alone_.top().first) {
                alone_.pop();
                alone_.push({rank, position});
            }
            return;
        }
        if (holding_) {
            held_.push_back({position, fit, hidden, record.sharesWord});
            return;
        }
        if (!record.sharesWord) {
            left_ += hidden;
            exactWords_ += !hidden;
            if (!hidden && (limit_ == 0 || keptWords_ < limit_)) {
                kept_.push_back(position);
                ++keptWords_;
            }
            return;
        }
        const auto [word, isNew] = shared_.try_emplace(compiled_.text(position), hidden ? Seen::Hidden : Seen::Counted);
        if (hidden) {
            left_ += isNew;
            return;
        }
        if (isNew || word->second == Seen::Hidden) {
            left_ -= !isNew;
            ++exactWords_;
            word->second = limit_ == 0 || keptWords_ < limit_ ? Seen::Kept : Seen::Counted;
            keptWords_ += word->second == Seen::Kept;
        }
        if (word->second == Seen::Kept)
            kept_.push_back(position);
    }

    // Words counted from the compiled counts, never looked at.
    void countUnseen(std::size_t shown, std::size_t leftOut)
    {
        exactWords_ += shown;
        left_ += leftOut;
    }

    // The positions kept, the exact ones first, each part best first; and the counts.
    std::vector<std::uint32_t> finish(Lexicon::Found& found)
    {
        if (holding_)
            decideHeld();
        orderByRank(compiled_, order_, kept_);
        orderByRank(compiled_, order_, keptNear_);
        byWord(kept_);
        byWord(keptNear_);
        found.exactWords = exactWords_;
        found.nearWords = nearWords_;
        found.leftOut = left_;
        found.nearShown = keptNear_.size();
        kept_.insert(kept_.end(), keptNear_.begin(), keptNear_.end());
        return std::move(kept_);
    }

private:
    enum class Seen : std::uint8_t { Kept, Counted, Hidden };

    // A word's readings side by side at its best one's place, so that a front end takes the
    // words as they come. Only the entries that share their word can be apart.
    void byWord(std::vector<std::uint32_t>& positions) const
    {
        std::unordered_map<std::string_view, std::size_t> firstPlace;
        std::vector<std::size_t> place(positions.size());
        bool apart = false;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            place[i] = i;
            if (compiled_.record(positions[i]).sharesWord) {
                const auto [first, isNew] = firstPlace.try_emplace(compiled_.text(positions[i]), i);
                place[i] = first->second;
                apart = apart || !isNew;
            }
        }
        if (!apart)
            return;
        std::vector<std::size_t> order(positions.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&place](std::size_t a, std::size_t b) { return place[a] < place[b]; });
        std::vector<std::uint32_t> grouped(positions.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            grouped[i] = positions[order[i]];
        positions.swap(grouped);
    }
    struct Held {
        std::uint32_t position;
        Lexicon::Fit fit;
        bool hidden;
        bool sharesWord;
    };

    // Each word is exact when one of its shown readings is, near when only near ones are, left
    // out when none is shown; then each part keeps its best `limit` words.
    void decideHeld()
    {
        const auto kindOf = [](const Held& held) { return held.hidden ? Lexicon::Fit::None : held.fit; };
        std::unordered_map<std::string_view, Lexicon::Fit> words;
        for (const Held& held : held_)
            if (held.sharesWord) {
                Lexicon::Fit& word = words.try_emplace(compiled_.text(held.position), Lexicon::Fit::None).first->second;
                const Lexicon::Fit kind = kindOf(held);
                if (kind == Lexicon::Fit::Exact || (kind == Lexicon::Fit::Near && word == Lexicon::Fit::None))
                    word = kind;
            }
        std::vector<std::uint32_t> exact, near;
        std::unordered_map<std::string_view, bool> counted;
        for (const Held& held : held_) {
            const Lexicon::Fit word = held.sharesWord ? words.at(compiled_.text(held.position)) : kindOf(held);
            if (!held.sharesWord || counted.try_emplace(compiled_.text(held.position), true).second) {
                left_ += word == Lexicon::Fit::None;
                exactWords_ += word == Lexicon::Fit::Exact;
                nearWords_ += word == Lexicon::Fit::Near;
            }
            if (!held.hidden && word == held.fit)
                (held.fit == Lexicon::Fit::Exact ? exact : near).push_back(held.position);
        }
        for (; !alone_.empty(); alone_.pop())
            exact.push_back(alone_.top().second);
        kept_ = limited(std::move(exact));
        keptNear_ = limited(std::move(near));
    }

    std::vector<std::uint32_t> limited(std::vector<std::uint32_t> positions) const
    {
        orderByRank(compiled_, order_, positions);
        if (limit_ == 0)
            return positions;
        // Only the entries that share their word are looked up by it: every other is a word of
        // its own, and most answers are tens of thousands of those.
        std::vector<std::uint32_t> shown;
        std::unordered_map<std::string_view, bool> shownWords;
        std::size_t words = 0;
        for (const std::uint32_t position : positions) {
            if (!compiled_.record(position).sharesWord) {
                if (words < limit_) {
                    shown.push_back(position);
                    ++words;
                }
                continue;
            }
            const std::string_view word = compiled_.text(position);
            if (shownWords.count(word) > 0 || words < limit_) {
                words += shownWords.try_emplace(word, true).second;
                shown.push_back(position);
            }
        }
        return shown;
    }

    const CompiledLexicon& compiled_;
    const std::size_t limit_;
    const Tags leaveOut_;
    const bool holding_;
    const bool bestAlone_;  // holding, exact only, under a limit: the words of their own in alone_
    const Order order_;
    // The best `limit` entries that are words of their own so far, the worst on top.
    std::priority_queue<std::pair<std::uint32_t, std::uint32_t>> alone_;
    std::size_t exactWords_ = 0, nearWords_ = 0, left_ = 0, keptWords_ = 0;
    std::vector<std::uint32_t> kept_, keptNear_;
    std::unordered_map<std::string_view, Seen> shared_;
    std::vector<Held> held_;
};

}  // namespace

Lexicon::Found Lexicon::search(const Candidates& candidates, const std::function<Fit(const Tail&)>& fit,
                               std::size_t limit, Tags leaveOut, Order order) const
{
    const CompiledLexicon& compiled = this->compiled();
    // A list of candidates: a bucket's positions [at, end); for three syllables or more, the
    // places [at, end) in the compiled list of longer entries that have the third final wanted;
    // or the places in the list of words by last character, one a word.
    enum class From : std::uint8_t { Bucket, Longer, Ending };
    struct Range {
        std::uint32_t begin, at, end;  // the list's places, and the next one to take
        int last, before;  // a bucket's finals; before is -1 for words of one syllable
        int bucket;
        From from;
        char32_t character = 0;  // the last character of a list by last character
    };
    const auto placeAt = [&compiled, order](const Range& range, std::uint32_t index) {
        return range.from == From::Longer ? compiled.longerAt(order, index)
            : range.from == From::Ending  ? compiled.endingAt(order, index)
                                          : compiled.bucketAt(order, index);
    };
    const auto positionAt = [&placeAt](const Range& range) { return placeAt(range, range.at); };
    const std::vector<std::vector<int>>& finalsBefore = candidates.finalsBefore;
    std::vector<Range> ranges;
    for (const std::string_view character : candidates.lastCharacters) {
        std::size_t at = 0;
        const char32_t codePoint = utf8::next(character, at);
        if (at != character.size())
            continue;  // not one character
        const auto [first, last] = compiled.wordsEndingWith(codePoint);
        if (first < last)
            ranges.push_back({first, first, last, -1, -1, -1, From::Ending, codePoint});
    }
    for (const int last : candidates.lastCharacters.empty() ? candidates.lastFinals : std::vector<int>()) {
        if (last < 0 || last >= kFinalCount)
            continue;
        const auto addBucket = [&](int before) {
            const int bucket = CompiledLexicon::bucketOf(last, before);
            const int shownBefore = before == CompiledLexicon::kNoFinal ? -1 : before;
            if (finalsBefore.size() >= 2) {
                for (const int third : finalsBefore[1]) {
                    const auto [first, end] = compiled.longerIn(bucket, third);
                    if (first < end)
                        ranges.push_back({first, first, end, last, shownBefore, bucket, From::Longer});
                }
                return;
            }
            const std::uint32_t begin = compiled.bucketStart(bucket), end = compiled.bucketStart(bucket + 1);
            if (begin < end)
                ranges.push_back({begin, begin, end, last, shownBefore, bucket, From::Bucket});
        };
        if (finalsBefore.empty()) {
            for (int before = 0; before < CompiledLexicon::kFinalsWithNone; ++before)
                addBucket(before);
        } else {
            for (const int before : finalsBefore.front())
                if (before >= 0 && before < kFinalCount)
                    addBucket(before);
        }
    }
    // The finals the third and fourth last syllables may have, as bits, compared on the
    // records before anything else is asked of a candidate.
    static_assert(kFinalCount <= 64, "a final's bit in a 64-bit mask");
    const auto syllablesWanted = static_cast<int>(std::min<std::size_t>(finalsBefore.size(), 3)) + 1;
    std::uint64_t earlierAllowed[2] = {~0ull, ~0ull};
    for (std::size_t k = 1; k < finalsBefore.size() && k < 3; ++k) {
        earlierAllowed[k - 1] = 0;
        for (const int final : finalsBefore[k])
            if (final >= 0 && final < kFinalCount)
                earlierAllowed[k - 1] |= 1ull << final;
    }
    const auto earlierFit = [&](const CompiledLexicon::Record& record) {
        if (record.syllables < syllablesWanted)
            return false;
        for (int k = 0; k + 2 < syllablesWanted; ++k)
            if (record.earlierFinals[k] >= kFinalCount || !((earlierAllowed[k] >> record.earlierFinals[k]) & 1))
                return false;
        return true;
    };
    const auto tailOf = [this](const CompiledLexicon::Record& record, const Range& range, std::uint32_t position) {
        Tail tail{record.syllables, record.characters, {range.last, range.before, -1, -1}, {},
                  Tags::fromBits(record.tags), this, position};
        for (int k = 0; k < 2; ++k)
            tail.finals[2 + k] = record.earlierFinals[k] == 0xFF ? -1 : record.earlierFinals[k];
        for (int k = 0; k < 4; ++k) {
            const int tone = (record.tones >> (4 * k)) & 0xF;
            tail.tones[k] = tone == 0xF ? -1 : tone;
        }
        return tail;
    };

    // The lists are best first in every order: they are merged and the search stops at the
    // limit. A list by last character is in the order of each word's best reading not left out
    // by default: when those are shown too (--all), a word's best reading may be better, and
    // that list is not best first; then every candidate is taken and the best kept at the end.
    const bool merged = !candidates.nearToo && limit > 0
        && (candidates.lastCharacters.empty() || leaveOut == kHiddenByDefault);
    Collector collector(compiled, limit, leaveOut, candidates.nearToo || (limit > 0 && !merged), candidates.nearToo, order);
    // A candidate by finals is one reading.
    const auto takeReading = [&](const Range& range, std::uint32_t position) {
        const CompiledLexicon::Record record = compiled.record(position);
        if (syllablesWanted > 2 && !earlierFit(record))
            return;
        // The tail is read only when something is asked of it.
        if (const Fit kind = fit ? fit(tailOf(record, range, position)) : Fit::Exact; kind != Fit::None)
            collector.offer(position, record, kind);
    };
    // A word by last character is listed once: each of its readings is asked, best first; a
    // reading whose 儿 is no syllable of its own ends before the 儿 and is never one of them.
    const auto readingsOf = [&](std::uint32_t listed) {
        if (!compiled.record(listed).sharesWord)
            return std::vector<std::uint32_t>{listed};
        std::vector<std::uint32_t> readings;
        for (const std::uint32_t position : positionsOf(compiled.text(listed))) {
            std::uint32_t first = 0, end = 0;
            compiled.syllables(position, first, end);
            if (end > first && !compiled.erhua()[end - 1])
                readings.push_back(position);
        }
        return readings;
    };
    // The word's fitting readings, and the rank of its best shown one (kNone: none is shown).
    constexpr std::uint32_t kNone = 0xFFFFFFFF;
    struct Word {
        std::vector<std::pair<std::uint32_t, Fit>> readings;
        std::uint32_t shownRank = kNone;
    };
    // The tail of a reading found by its last character, which is known.
    const auto endingTail = [&](std::uint32_t position, char32_t character) {
        Tail tail = tailAt(position);
        tail.lastCharacter = character;
        return tail;
    };
    const auto wordAt = [&](std::uint32_t listed, char32_t character) {
        Word word;
        for (const std::uint32_t position : readingsOf(listed)) {
            const Fit kind = fit ? fit(endingTail(position, character)) : Fit::Exact;
            if (kind == Fit::None)
                continue;
            word.readings.emplace_back(position, kind);
            const CompiledLexicon::Record record = compiled.record(position);
            if (!Tags::fromBits(record.tags).hasAny(leaveOut))
                word.shownRank = std::min(word.shownRank, compiled.rank(order, position));
        }
        return word;
    };
    const auto takeWord = [&](const Word& word) {
        for (const auto& [position, kind] : word.readings)
            collector.offer(position, compiled.record(position), kind);
    };
    // Most words have one reading: asked and offered as it is, with nothing made for it.
    const auto takeListed = [&](std::uint32_t listed, char32_t character) {
        const CompiledLexicon::Record record = compiled.record(listed);
        if (record.sharesWord) {
            takeWord(wordAt(listed, character));
            return;
        }
        if (const Fit kind = fit ? fit(endingTail(listed, character)) : Fit::Exact; kind != Fit::None)
            collector.offer(listed, record, kind);
    };
    const auto take = [&](const Range& range) {
        if (range.from == From::Ending)
            takeListed(positionAt(range), range.character);
        else
            takeReading(range, positionAt(range));
    };

    // The ranges merged best first (lowest rank first) until the collector is full. Without a
    // limit, with near fits or with --all by last character, every candidate is looked at: the
    // ranges are taken one after the other and the matches put in order at the end, which costs
    // less than merging them.
    if (merged) {
        // A word by last character waits under the best rank of any of its readings; once its
        // readings are asked, it waits again under its best shown one's if that is worse, so
        // the words come out in the order of the readings they are taken at.
        // Small, as the heap moves them: a word asked and waiting is kept apart.
        struct Head {
            std::uint32_t rank;
            std::uint32_t range;
            std::uint32_t asked;  // 1 + its place in waiting, 0 for the head of a range
            bool operator>(const Head& other) const { return rank > other.rank; }
        };
        std::vector<Word> waiting;
        const auto firstRank = [&](const Range& range) {
            if (range.from == From::Bucket && range.at == range.begin)
                return compiled.bucketFirstRank(order, range.bucket);  // a summary: most buckets are only counted
            if (range.from != From::Ending || !compiled.record(positionAt(range)).sharesWord)
                return compiled.rank(order, positionAt(range));
            std::uint32_t best = kNone;
            for (const std::uint32_t position : readingsOf(positionAt(range)))
                best = std::min(best, compiled.rank(order, position));
            return best;
        };
        std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
        for (std::size_t i = 0; i < ranges.size(); ++i)
            heads.push({firstRank(ranges[i]), static_cast<std::uint32_t>(i), 0});
        while (!heads.empty() && !collector.full()) {
            const Head head = heads.top();
            heads.pop();
            if (head.asked) {
                takeWord(waiting[head.asked - 1]);
                continue;
            }
            Range& range = ranges[head.range];
            if (range.from == From::Ending && !compiled.record(positionAt(range)).sharesWord) {
                takeListed(positionAt(range), range.character);
            } else if (range.from == From::Ending) {
                Word word = wordAt(positionAt(range), range.character);
                if (word.shownRank != kNone && word.shownRank > head.rank) {
                    waiting.push_back(std::move(word));
                    heads.push({waiting.back().shownRank, head.range, static_cast<std::uint32_t>(waiting.size())});
                } else {
                    takeWord(word);
                }
            } else {
                takeReading(range, positionAt(range));
            }
            if (++range.at < range.end)
                heads.push({firstRank(range), head.range, 0});
        }
        // Words asked but not taken are matches beyond the limit.
        for (; !heads.empty(); heads.pop())
            if (heads.top().asked)
                takeWord(waiting[heads.top().asked - 1]);
    }
    // The rest counted, and searched for further readings of the words kept. With nothing to
    // ask of a candidate (a modern query without a filter), a bucket's size and its summary's
    // counts of the entries left out by default and of those that share their word give the
    // count, less what the merge took of it; only the entries that share their word are looked
    // at.
    const auto hidden = [&](std::uint32_t position) {
        return Tags::fromBits(compiled.record(position).tags).hasAny(leaveOut);
    };
    for (Range& range : ranges) {
        const bool countable = collector.full() && !fit && (leaveOut.empty() || leaveOut == kHiddenByDefault);
        if (countable && range.from == From::Bucket && syllablesWanted <= 2) {
            const std::optional<std::uint32_t> tagged =
                leaveOut.empty() ? std::optional<std::uint32_t>(0) : compiled.leftOutInBucket(range.bucket);
            const auto sharing = compiled.sharedInBucket(range.bucket);
            if (tagged && sharing) {
                std::vector<std::uint32_t> taken;
                std::uint32_t taggedTaken = 0, sharingTaken = 0;
                for (std::uint32_t index = range.begin; index < range.at; ++index) {
                    const std::uint32_t position = placeAt(range, index);
                    taken.push_back(position);
                    taggedTaken += hidden(position);
                    sharingTaken += compiled.record(position).sharesWord;
                }
                std::sort(taken.begin(), taken.end());
                std::uint32_t taggedSharing = 0;
                for (std::uint32_t index = sharing->first; index < sharing->second; ++index) {
                    const std::uint32_t position = compiled.sharedAt(index);
                    if (std::binary_search(taken.begin(), taken.end(), position))
                        continue;
                    taggedSharing += hidden(position);
                    takeReading(range, position);
                }
                const std::uint32_t left = range.end - range.at, sharingAll = sharing->second - sharing->first;
                const std::uint32_t sharingLeft = sharingAll - std::min(sharingTaken, sharingAll);
                const std::uint32_t alone = left - std::min(left, sharingLeft);
                const std::uint32_t taggedLeft = *tagged - std::min(*tagged, taggedTaken);
                const std::uint32_t taggedAlone = std::min(taggedLeft - std::min(taggedLeft, taggedSharing), alone);
                collector.countUnseen(alone - taggedAlone, taggedAlone);
                continue;
            }
        }
        for (; range.at < range.end; ++range.at)
            take(range);
    }
    Found found;
    keep(collector.finish(found), found.matches);
    return found;
}

}  // namespace rhymes
