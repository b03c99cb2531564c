#pragma once

#include <string>
#include <vector>

#include "metadata/ContainerKind.h"

namespace sorvane::testing {

// Whether the values of a photo in which exiftool finds no DateTimeOriginal are compared too.
enum class UndatedPhotos { kNotCompared, kCompared };

// A folder of the corpus and the reference file that lists what exiftool reads in it.
struct CorpusSet {
    std::string folder;                   // below the corpus root
    std::string reference;                // file name below the corpus root
    std::vector<std::string> extensions;  // lower case, with the dot
    ContainerKind container;              // what every photo holds
    UndatedPhotos undated;
};

// Reads every photo of the set as the engine reads it (MediaReader) and compares it with the
// reference: every difference must be one a named rule of the reader predicts, and is printed
// with it. Fails on any other; skips the test where the shared corpus is absent.
void CompareCorpusWithReference(const CorpusSet& set);

}  // namespace sorvane::testing
