/*
 * Checks that DecodeUtf8 returns a value only for well-formed UTF-8, while DecodeUtf8Losslessly
 * takes any bytes and EncodeUtf8 turns its result back into exactly the input. For well-formed
 * input both decoders must agree and both must round-trip.
 */
#include "engine/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvane {
namespace {

// One input: label names the case in failure messages, and wellFormed is whether the strict
// decoder must return a value.
struct DecodeCase {
    const char* label;
    std::string bytes;
    bool wellFormed;
};

TEST(Utf8Text, DecodesOnlyWellFormedTextAndEveryByteComesBack) {
    const DecodeCase cases[] = {
        {"ascii", "IMG_0001", true},
        {"hangul", "가나다", true},
        {"four bytes", "\xF0\x9F\x93\xB7", true},  // U+1F4F7
        {"highest", "\xF4\x8F\xBF\xBF", true},     // U+10FFFF
        {"empty", "", true},
        {"latin-1", "caf\xE9", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut short", "\xEA\xB0", false},
        {"lone continuation", "a\x80z", false},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", false},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes).has_value(), c.wellFormed) << c.label;
        EXPECT_EQ(EncodeUtf8(DecodeUtf8Losslessly(c.bytes)), c.bytes) << c.label;
        // Only here may the strict result be dereferenced; requiring the lossless decoder to give
        // the same wide string means its escaping never touches valid text.
        if (c.wellFormed) {
            EXPECT_EQ(EncodeUtf8(*DecodeUtf8(c.bytes)), c.bytes) << c.label;
            EXPECT_EQ(DecodeUtf8Losslessly(c.bytes), *DecodeUtf8(c.bytes)) << c.label;
        }
    }
}

TEST(Utf8Text, CharactersAreCodePoints) {
    EXPECT_EQ(DecodeUtf8("가a"), std::wstring(L"\uAC00a"));
    // A character that takes four encoded bytes is still one element of the wide string, so
    // lengths count code points.
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x93\xB7")->size(), 1u);
    // A stray byte stands as one escaped code point between whole characters.
    EXPECT_EQ(DecodeUtf8Losslessly("가\xFF"
                                   "a"),
              std::wstring(L"\uAC00\xDCFF"
                           L"a"));
}

}  // namespace
}  // namespace sorvane
