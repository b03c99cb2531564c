// The comparison of the corpus photos with what an independent reader (exiftool) reports.
// Where our reading differs on purpose, the difference must be the one a named rule predicts;
// anything else fails.
#include "tests/metadata/CorpusComparison.h"

#include "platform/AsciiText.h"
#include "tests/metadata/MediaReading.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sorvane::testing {
namespace {

namespace fs = std::filesystem;

// The text a reference column holds where exiftool reported no value. Text, NumberText and the
// rules turn it into an empty string, so it compares with an empty field of ours, or they give no
// rule for it.
const char* const kAbsent = "-";

// One line of the reference file after its first column: the seven values as text, in column
// order, each possibly kAbsent.
struct Reference {
    std::string dateTime, make, model, fNumber, focalLength, iso, apertureValue;
};

// Skips the first line as a header, splits each other line on tabs and keys it by its first
// column, the photo's path relative to the corpus root. A line without exactly 8 fields fails the
// test, but loading goes on; a repeated path keeps its last line. A file that cannot be opened
// gives no rows, so every photo then fails for want of a reference line.
std::map<std::string, Reference> LoadReference(const std::string& path) {
    std::map<std::string, Reference> rows;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, '\t')) fields.push_back(field);
        if (fields.size() != 8) {
            ADD_FAILURE() << "reference line with " << fields.size() << " fields: " << line;
            continue;
        }
        rows[fields[0]] = {fields[1], fields[2], fields[3], fields[4],
                           fields[5], fields[6], fields[7]};
    }
    return rows;
}

// Walks the set's folder recursively and keeps regular files whose extension, lower-cased, is one
// of set.extensions, so ".JPG" matches ".jpg". Paths are made relative to the root to match the
// reference's first column, and sorted so the printed differences come in a stable order.
std::vector<std::string> CorpusPhotos(const std::string& root, const CorpusSet& set) {
    std::vector<std::string> photos;
    for (const auto& entry : fs::recursive_directory_iterator(root + "/" + set.folder)) {
        if (!entry.is_regular_file()) continue;
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), AsciiLower);
        if (std::find(set.extensions.begin(), set.extensions.end(), extension) !=
            set.extensions.end()) {
            photos.push_back(fs::relative(entry.path(), root).string());
        }
    }
    std::sort(photos.begin(), photos.end());
    return photos;
}

std::string Formatted(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Puts a reference number into our printed form: "7.1" with "F%3.1f" gives "F7.1", and "135" with
// "%4.1fmm" gives "135.0mm". kAbsent gives an empty string; text that std::stod cannot parse
// throws.
std::string NumberText(const std::string& reference, const char* format) {
    return reference == kAbsent ? "" : Formatted(format, std::stod(reference));
}

std::string Text(const std::string& reference) { return reference == kAbsent ? "" : reference; }

std::string WithoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The rule that turns the reference's text into ours, or empty when none does.
std::string TextRule(const std::string& ours, const std::string& theirs, size_t mostBytes) {
    // Our text was cut to mostBytes and is the start of theirs: with a cap of 31, a 40-byte maker
    // name reads as its first 31 bytes.
    if (ours.size() == mostBytes && theirs.compare(0, mostBytes, ours) == 0) {
        return "texts keep at most " + std::to_string(mostBytes) + " bytes";
    }
    const std::string trimmed = WithoutTrailingBlanks(ours);
    // Ours still ends in blanks that the reference dropped, as with "Canon  " against "Canon".
    if (trimmed == theirs) return "texts are taken as stored, trailing blanks included";
    // Ours runs on past the reference's text, as with "NIKON CORP" against "NIKON".
    if (trimmed.size() > theirs.size() && trimmed.compare(0, theirs.size(), theirs) == 0) {
        return "a text runs to its first zero byte, whatever the entry's count";
    }
    return "";
}

std::string NumberRule(const std::string& ours, const std::string& theirs, const char* format) {
    if (theirs == kAbsent) return "";
    // Rounds the reference value to float before formatting it. If that matches ours, the gap
    // comes from holding the value in single precision.
    if (ours == Formatted(format, static_cast<float>(std::stod(theirs)))) {
        return "values are held in single precision";
    }
    return "";
}

// Takes the ApertureValue rule only when FNumber is absent and ApertureValue, formatted as an
// F-number, gives exactly ours. Otherwise it checks ours against FNumber in single precision.
std::string FNumberRule(const std::string& ours, const Reference& reference) {
    if (reference.fNumber == kAbsent && reference.apertureValue != kAbsent &&
        ours == NumberText(reference.apertureValue, "F%3.1f")) {
        return "without FNumber the F-number comes from ApertureValue";
    }
    return NumberRule(ours, reference.fNumber, "F%3.1f");
}

// One difference that a rule explained, kept to be printed after all photos are read.
struct Difference {
    std::string file, field, ours, theirs, rule;
};

class Comparison {
public:
    explicit Comparison(std::string file) : file_(std::move(file)) {}

    // Equal values pass whatever the rule. A difference with an empty rule is a non-fatal failure,
    // so the photo's remaining fields are still compared.
    void Field(const char* field, const std::string& ours, const std::string& theirs,
               const std::string& rule) {
        if (ours == theirs) return;
        if (rule.empty()) {
            ADD_FAILURE() << file_ << ": " << field << " is '" << ours << "', exiftool says '"
                          << theirs << "', and no rule explains it";
            return;
        }
        differences_.push_back({file_, field, ours, theirs, rule});
    }
    const std::vector<Difference>& Differences() const { return differences_; }

private:
    std::string file_;
    std::vector<Difference> differences_;
};

// Puts each reference value in our form before comparing. Date and ISO are given no rule, so any
// difference in them fails. Maker and model may differ by TextRule, with caps of 31 and 39 bytes;
// F-number and focal length may differ by the number rules.
std::vector<Difference> CompareWithReference(const std::string& file, const MediaReading& ours,
                                             const Reference& theirs) {
    Comparison comparison(file);
    comparison.Field("date", ours.dateTime, Text(theirs.dateTime), "");
    comparison.Field("maker", ours.make, Text(theirs.make),
                     TextRule(ours.make, Text(theirs.make), 31));
    comparison.Field("model", ours.model, Text(theirs.model),
                     TextRule(ours.model, Text(theirs.model), 39));
    comparison.Field("F-number", ours.fNumber, NumberText(theirs.fNumber, "F%3.1f"),
                     FNumberRule(ours.fNumber, theirs));
    comparison.Field("focal length", ours.focalLength, NumberText(theirs.focalLength, "%4.1fmm"),
                     NumberRule(ours.focalLength, theirs.focalLength, "%4.1fmm"));
    // The reference ISO is prefixed, not parsed: "100" is expected as "ISO100".
    comparison.Field("ISO", ours.iso, theirs.iso == kAbsent ? "" : "ISO" + theirs.iso, "");
    return comparison.Differences();
}

}  // namespace

void CompareCorpusWithReference(const CorpusSet& set) {
    const std::string root = CorpusDir();
    // GTEST_SKIP returns from this function, so nothing below runs without the corpus.
    if (!fs::is_directory(root + "/" + set.folder)) {
        GTEST_SKIP() << "no photo corpus at " << root << "/" << set.folder;
    }
    const std::map<std::string, Reference> reference = LoadReference(root + "/" + set.reference);
    const std::vector<std::string> photos = CorpusPhotos(root, set);
    // ASSERT_FALSE returns on failure; an empty set would otherwise pass with nothing compared.
    ASSERT_FALSE(photos.empty());

    std::vector<Difference> differences;
    std::vector<std::string> notCompared;
    // Every photo listed, with or without a reference line, for the check after the loop.
    std::set<std::string> seen;
    for (const std::string& photo : photos) {
        SCOPED_TRACE(photo);
        seen.insert(photo);
        const auto row = reference.find(photo);
        // Read before the reference lookup, so the container check runs for photos without a
        // reference line too.
        const MediaReading ours = ReadMedia(root + "/" + photo);
        EXPECT_EQ(ours.container, set.container);
        if (row == reference.end()) {
            ADD_FAILURE() << photo << " has no reference line";
            continue;
        }
        const Reference& theirs = row->second;
        if (theirs.dateTime == kAbsent) {
            // Such a photo is dated by its file time; we must not find a date exiftool lacks.
            EXPECT_EQ(ours.dateTime, "");
            // With kNotCompared, the photo is listed with any read error and its values are
            // skipped. With kCompared, it falls through to the comparison without the read-result
            // checks that dated photos get.
            if (set.undated == UndatedPhotos::kNotCompared) {
                notCompared.push_back(ours.lastError.empty() ? photo
                                                             : photo + " (" + ours.lastError + ")");
                continue;
            }
        } else {
            // A dated photo must read in full and have EXIF.
            EXPECT_EQ(ours.result, MediaReader::Result::kRead) << ours.lastError;
            EXPECT_TRUE(ours.hasExif) << ours.lastError;
        }
        for (Difference& difference : CompareWithReference(photo, ours, theirs)) {
            differences.push_back(std::move(difference));
        }
    }
    // A reference line fails here when its photo was not listed, because the photo is missing or
    // its extension is not in the set.
    for (const auto& [file, row] : reference) {
        EXPECT_TRUE(seen.count(file)) << "reference line without a photo: " << file;
    }

    std::cout << "Differences from exiftool, each with the rule behind it:\n";
    for (const Difference& d : differences) {
        std::cout << "  " << d.file << " " << d.field << ": '" << d.ours << "' / '" << d.theirs
                  << "': " << d.rule << "\n";
    }
    if (notCompared.empty()) return;
    std::cout << "Read without a DateTimeOriginal (dated by file time, values not compared):\n";
    for (const std::string& photo : notCompared) std::cout << "  " << photo << "\n";
}

}  // namespace sorvane::testing
