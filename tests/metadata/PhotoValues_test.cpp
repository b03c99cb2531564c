// The text getters over a photo record filled by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "metadata/ExifReader.h"

namespace sorvane::testing {
namespace {

// A reader constructed with no data has an empty record. Every text getter must then give an empty
// string. MakerWord and ModelWord must give an empty string for any word number, including zero
// and negative ones.
TEST(PhotoValues, FreshReaderGivesEmptyTexts) {
    ExifReader reader;
    EXPECT_EQ(reader.DateTimeText(), "");
    EXPECT_EQ(reader.FNumberText(), "");
    EXPECT_EQ(reader.FocalLengthText(), "");
    EXPECT_EQ(reader.IsoText(), "");
    for (int n : {-1, 0, 1, 2}) {
        EXPECT_EQ(reader.MakerWord(n), "");
        EXPECT_EQ(reader.ModelWord(n), "");
    }
}

// DateTimeText returns dateTimeOriginal exactly as stored. It does not check the form, so a field
// of only blanks and colons comes back unchanged.
TEST(PhotoValues, DateTimeAsStored) {
    ExifReader reader;
    std::strcpy(reader.Info().dateTimeOriginal, "2017:06:25 09:08:07");
    EXPECT_EQ(reader.DateTimeText(), "2017:06:25 09:08:07");
    std::strcpy(reader.Info().dateTimeOriginal, "    :  :     :  :  ");
    EXPECT_EQ(reader.DateTimeText(), "    :  :     :  :  ");
}

// One float put into the record, and the exact text its getter must give for it.
struct NumberCase {
    float value;
    const char* text;
};

// A value of 0 means no value and gives an empty text. Any other value, negative included, is
// written after "F" with one decimal, rounded: 2.95 gives "F3.0" and 0.04 gives "F0.0".
TEST(PhotoValues, FNumberText) {
    const NumberCase cases[] = {{0.0f, ""},       {2.8f, "F2.8"},   {1.8f, "F1.8"},
                                {11.0f, "F11.0"}, {22.0f, "F22.0"}, {2.95f, "F3.0"},
                                {0.04f, "F0.0"},  {-1.4f, "F-1.4"}};
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.value);
        ExifReader reader;
        reader.Info().fNumber = c.value;
        EXPECT_EQ(reader.FNumberText(), c.text);
    }
}

// The number before "mm" fills at least four characters, so 4.3 gets a leading blank and 1234.5 is
// not cut. The float nearest 9.95 lies just below it, so it rounds down to " 9.9".
TEST(PhotoValues, FocalLengthText) {
    const NumberCase cases[] = {{0.0f, ""},           {200.0f, "200.0mm"}, {50.0f, "50.0mm"},
                                {4.3f, " 4.3mm"},     {9.95f, " 9.9mm"},   {10.0f, "10.0mm"},
                                {1234.5f, "1234.5mm"}};
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.value);
        ExifReader reader;
        reader.Info().focalLength = c.value;
        EXPECT_EQ(reader.FocalLengthText(), c.text);
    }
}

// A speed of 0 gives no text. Any other int, negative included, follows "ISO" unchanged.
TEST(PhotoValues, IsoText) {
    const std::pair<int, const char*> cases[] = {
        {0, ""}, {200, "ISO200"}, {6400, "ISO6400"}, {-5, "ISO-5"}};
    for (const auto& [speed, text] : cases) {
        ExifReader reader;
        reader.Info().isoSpeed = speed;
        EXPECT_EQ(reader.IsoText(), text) << speed;
    }
}

struct WordCase {
    const char* field;
    int n;
    const char* word;
};

// Words are split at single spaces only, so tabs and hyphens stay inside a word. A number of 0 or
// less gives the whole field, and a number past the last word gives the last word. Two blanks in a
// row make an empty word: in "a  b", word 2 is empty and word 3 is "b". A leading blank makes word
// 1 empty, and a trailing blank adds an empty last word.
TEST(PhotoValues, MakerAndModelWords) {
    const WordCase cases[] = {
        {"NIKON CORPORATION", 0, "NIKON CORPORATION"},
        {"NIKON CORPORATION", -3, "NIKON CORPORATION"},
        {"NIKON CORPORATION", 1, "NIKON"},
        {"NIKON CORPORATION", 2, "CORPORATION"},
        {"NIKON CORPORATION", 3, "CORPORATION"},
        {"Canon", 1, "Canon"},
        {"Canon", 7, "Canon"},
        {"Canon EOS 5D Mark III", 2, "EOS"},
        {"Canon EOS 5D Mark III", 5, "III"},
        {"NIKON CORPORATION ", 2, "CORPORATION"},
        {"NIKON CORPORATION ", 3, ""},
        {"  ", 0, "  "},
        {"  ", 1, ""},
        {"  ", 3, ""},
        {"a  b", 2, ""},
        {"a  b", 3, "b"},
        {" lead", 1, ""},
        {" lead", 2, "lead"},
        {"tab\there", 1, "tab\there"},
        {"E-M5", 2, "E-M5"},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.field + "' word " + std::to_string(c.n));
        ExifReader reader;
        // Make and model hold the same text, so one case checks that both getters split words
        // alike.
        std::strcpy(reader.Info().make, c.field);
        std::strcpy(reader.Info().model, c.field);
        EXPECT_EQ(reader.MakerWord(c.n), c.word);
        EXPECT_EQ(reader.ModelWord(c.n), c.word);
    }
}

}  // namespace
}  // namespace sorvane::testing
