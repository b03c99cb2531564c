/*
 * Orders names first by their ASCII letters folded to capitals and, only between names that fold
 * alike, by their unsigned bytes, so two different names are never equal in this order.
 */
#include "engine/NameOrder.h"

#include <algorithm>

#include "platform/AsciiText.h"

namespace sorvane {
namespace {

// Folded to capitals, so that "_" sorts after the letters.
unsigned char FoldedLetter(char byte) { return static_cast<unsigned char>(AsciiUpper(byte)); }

// '_' is 0x5F, above 'Z' but below 'a', so comparing as capitals puts it after every letter.
bool ByFoldedLetters(char first, char second) { return FoldedLetter(first) < FoldedLetter(second); }

bool ByBytes(char first, char second) {
    return static_cast<unsigned char>(first) < static_cast<unsigned char>(second);
}

}  // namespace

// Two folded comparisons decide unless the names fold alike: "a.jpg" and "A.jpg" do, and then the
// bytes put "A.jpg" first because 'A' < 'a'.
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
