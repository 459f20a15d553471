#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The chunks of a PNG file, for the picture generator that trims them and the test
// that checks them. Plain C++ on views of the file's bytes.

inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

struct PngChunk {
    std::string_view type;   // four letters, "IHDR" say
    std::string_view data;
    std::string_view whole;  // length, type, data and CRC, as stored
    std::uint32_t storedCrc = 0;
};

enum class PngProblem { None, NoSignature, TruncatedChunk, NoEndChunk, BytesAfterEnd };

struct PngChunks {
    std::vector<PngChunk> chunks;
    PngProblem problem = PngProblem::None;
};

inline const char* pngProblemText(PngProblem problem)
{
    switch (problem) {
    case PngProblem::None: return "a well-formed PNG";
    case PngProblem::NoSignature: return "no PNG signature";
    case PngProblem::TruncatedChunk: return "a chunk runs past the end of the file";
    case PngProblem::NoEndChunk: return "no IEND chunk";
    case PngProblem::BytesAfterEnd: return "bytes after the IEND chunk";
    }
    return "an unknown problem";
}

inline std::uint32_t pngBigEndian(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Splits a PNG file into its chunks, up to and including IEND; the CRCs are read,
// not checked (see pngCrc).
inline PngChunks readPngChunks(std::string_view file)
{
    PngChunks result;
    if (file.substr(0, kPngSignature.size()) != kPngSignature) {
        result.problem = PngProblem::NoSignature;
        return result;
    }
    std::size_t at = kPngSignature.size();
    while (at < file.size()) {
        if (file.size() - at < 12 || file.size() - at - 12 < pngBigEndian(file, at)) {
            result.problem = PngProblem::TruncatedChunk;
            return result;
        }
        const std::size_t length = pngBigEndian(file, at);
        const PngChunk chunk{file.substr(at + 4, 4), file.substr(at + 8, length), file.substr(at, length + 12),
                             pngBigEndian(file, at + 8 + length)};
        result.chunks.push_back(chunk);
        at += length + 12;
        if (chunk.type == "IEND") {
            if (at != file.size())
                result.problem = PngProblem::BytesAfterEnd;
            return result;
        }
    }
    result.problem = PngProblem::NoEndChunk;
    return result;
}

// The CRC-32 that PNG stores after every chunk, over its type and data (ISO 3309,
// as in zlib).
inline std::uint32_t pngCrc(const PngChunk& chunk)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320U ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    const std::string_view covered = chunk.whole.substr(4, chunk.whole.size() - 8);
    std::uint32_t crc = 0xffffffffU;
    for (const char byte : covered)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffU;
}
