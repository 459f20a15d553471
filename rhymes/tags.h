#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rhymes {

// What a words file's optional fourth column may say about an entry. The names are the file's
// spelling; the order is the order in which they are written back. name is a proper noun of no
// finer kind; person, place and org are names of people, places and organisations; classical a
// word of the poems that everyday speech lacks; official an official or news term; measure a
// number with its measure word (平方米).
enum class Tag : std::uint8_t { Name, Person, Place, Org, Idiom, Classical, Official, Measure, Tech, Species };

inline constexpr std::string_view kTagNames[] = {"name",      "person",   "place",   "org",  "idiom",
                                                 "classical", "official", "measure", "tech", "species"};
inline constexpr std::size_t kTagCount = sizeof(kTagNames) / sizeof(kTagNames[0]);

inline std::optional<Tag> tagFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kTagCount; ++i)
        if (kTagNames[i] == name)
            return static_cast<Tag>(i);
    return std::nullopt;
}

inline std::string_view tagName(Tag tag)
{
    return kTagNames[static_cast<std::size_t>(tag)];
}

// An entry's tags as one bit each, small enough to keep beside every entry.
class Tags {
public:
    constexpr Tags() = default;
    static constexpr Tags fromBits(std::uint16_t bits) { return Tags(bits); }

    constexpr std::uint16_t bits() const { return bits_; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr bool has(Tag tag) const { return (bits_ & bit(tag)) != 0; }
    constexpr bool hasAny(Tags other) const { return (bits_ & other.bits_) != 0; }
    constexpr Tags& add(Tag tag)
    {
        bits_ = static_cast<std::uint16_t>(bits_ | bit(tag));
        return *this;
    }
    constexpr Tags with(Tag tag) const { return Tags(*this).add(tag); }

    friend constexpr bool operator==(Tags a, Tags b) { return a.bits_ == b.bits_; }
    friend constexpr bool operator!=(Tags a, Tags b) { return a.bits_ != b.bits_; }

private:
    constexpr explicit Tags(std::uint16_t bits) : bits_(bits) {}
    static constexpr std::uint16_t bit(Tag tag) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(tag)); }

    std::uint16_t bits_ = 0;
};

// The tags a query leaves out unless asked for all words: words a writer rarely wants to see
// among the first answers. Place names stay: the orders put 长安 high and 宜昌市 low.
inline constexpr Tags kHiddenByDefault = Tags().with(Tag::Person).with(Tag::Org).with(Tag::Tech).with(Tag::Species);

// "name,tech": the tags as the words file writes them, in kTagNames order.
inline std::string tagsText(Tags tags)
{
    std::string text;
    for (std::size_t i = 0; i < kTagCount; ++i) {
        if (!tags.has(static_cast<Tag>(i)))
            continue;
        if (!text.empty())
            text += ',';
        text += kTagNames[i];
    }
    return text;
}

// "name, person, place, ...", for messages that list what is known.
inline std::string knownTagNames()
{
    std::string text;
    for (const std::string_view name : kTagNames) {
        if (!text.empty())
            text += ", ";
        text += name;
    }
    return text;
}

// Reads a fourth column: tags separated by commas, blanks around each allowed; an empty column
// is no tags. On failure, returns nothing and says why in reason.
inline std::optional<Tags> parseTags(std::string_view column, std::string& reason)
{
    Tags tags;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    bool blankColumn = true;
    for (const char c : column)
        blankColumn = blankColumn && isBlank(c);
    if (blankColumn)
        return tags;
    for (std::size_t start = 0; start <= column.size();) {
        std::size_t end = column.find(',', start);
        if (end == std::string_view::npos)
            end = column.size();
        std::string_view name = column.substr(start, end - start);
        while (!name.empty() && isBlank(name.front()))
            name.remove_prefix(1);
        while (!name.empty() && isBlank(name.back()))
            name.remove_suffix(1);
        const std::optional<Tag> tag = tagFromName(name);
        if (!tag) {
            reason = (name.empty() ? std::string("an empty tag") : "unknown tag '" + std::string(name) + "'")
                + " (known tags: " + knownTagNames() + ", separated by commas)";
            return std::nullopt;
        }
        tags.add(*tag);
        start = end + 1;
    }
    return tags;
}

}  // namespace rhymes
