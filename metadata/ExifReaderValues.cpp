// The text getters of ExifReader: how the rest of the program sees a photo's values.
#include <cstdio>

#include "metadata/ExifReader.h"

namespace sorvane {
namespace {

std::string Formatted(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Word n (from 1) of a field split at every space; the last piece when there are fewer.
// n of 0 or less gives the whole field.
std::string Word(const char* field, int wordNumber) {
    std::string text(field);
    if (text.empty() || wordNumber <= 0) return text;
    std::string piece;
    int pieceNumber = 1;
    size_t start = 0;
    while (true) {
        size_t space = text.find(' ', start);
        piece = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
        if (pieceNumber == wordNumber || space == std::string::npos) return piece;
        start = space + 1;
        ++pieceNumber;
    }
}

}  // namespace

std::string ExifReader::DateTimeText() const { return info_->dateTimeOriginal; }

std::string ExifReader::DigitizedTimeText() const { return info_->dateTimeDigitized; }

std::string ExifReader::FNumberText() const {
    if (info_->fNumber == 0) return {};
    return Formatted("F%3.1f", static_cast<double>(info_->fNumber));
}

std::string ExifReader::FocalLengthText() const {
    if (info_->focalLength == 0) return {};
    return Formatted("%4.1fmm", static_cast<double>(info_->focalLength));
}

std::string ExifReader::IsoText() const {
    if (info_->isoSpeed == 0) return {};
    return "ISO" + std::to_string(info_->isoSpeed);
}

std::string ExifReader::MakerWord(int wordNumber) const { return Word(info_->make, wordNumber); }

std::string ExifReader::ModelWord(int wordNumber) const { return Word(info_->model, wordNumber); }

}  // namespace sorvane
