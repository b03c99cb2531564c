#include "engine/NameOrder.h"

#include <algorithm>

namespace sorvane {
namespace {

unsigned char FoldedLetter(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 'a' && value <= 'z' ? static_cast<unsigned char>(value - 'a' + 'A') : value;
}

bool ByFoldedLetters(char first, char second) { return FoldedLetter(first) < FoldedLetter(second); }

bool ByBytes(char first, char second) {
    return static_cast<unsigned char>(first) < static_cast<unsigned char>(second);
}

}  // namespace

bool ComesBeforeByName(std::string_view first, std::string_view second) {
    if (std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end(),
                                     ByFoldedLetters))
        return true;
    if (std::lexicographical_compare(second.begin(), second.end(), first.begin(), first.end(),
                                     ByFoldedLetters))
        return false;
    return std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end(),
                                        ByBytes);
}

}  // namespace sorvane
