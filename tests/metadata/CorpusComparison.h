#pragma once

#include <string>
#include <vector>

namespace sorvane::testing {

// What a reader made of one photo of the shared corpus.
struct CorpusReading {
    bool walked = false;  // the file's structure was read to its end
    bool hasExif = false;
    std::string lastError, dateTime, make, model, fNumber, focalLength, iso;
};
using CorpusReader = CorpusReading (*)(const std::string& path);

// Whether the values of a photo in which exiftool finds no DateTimeOriginal are compared too.
enum class UndatedPhotos { kNotCompared, kCompared };

// A folder of the corpus and the reference file that lists what exiftool reads in it.
struct CorpusSet {
    std::string folder;                   // below the corpus root
    std::string reference;                // file name below the corpus root
    std::vector<std::string> extensions;  // lower case, with the dot
    UndatedPhotos undated;
};

// Reads every photo of the set and compares it with the reference: every difference must be
// one a named rule of the reader predicts, and is printed with it. Fails on any other.
void CompareCorpusWithReference(const std::string& root, const CorpusSet& set, CorpusReader read);

}  // namespace sorvane::testing
