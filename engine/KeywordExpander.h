#pragma once

#include <string>

#include "engine/KeywordSource.h"
#include "platform/LocalTime.h"

namespace sorvane {

class ExifReader;

// The values one file gives the keywords of a replacement text. A date that is not known reads
// as year, month and day 0 and hour, minute and second -1.
struct KeywordValues {
    std::string maker;
    std::string maker1;
    std::string maker2;
    std::string model;
    std::string model1;
    std::string model2;
    std::string fNumber;
    std::string focalLength;
    std::string iso;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = -1;
    int minute = -1;
    int second = -1;
    std::string weekday;
};

// The fixed values the rule test shows, so the user sees what a rule makes of a typical photo
// before any file is chosen. They are kept exactly as users have always seen them
// ("CORPRATION", "200mm"); the weekday stays empty.
const KeywordValues& SamplePhotoValues();

// A camera's text as a keyword gives it: without the spaces, tabs, line feeds and carriage
// returns at either end.
std::string TrimmedValue(const std::string& text);

// Expands the keywords ("{date}", "{model2}", "{ID}" ...) of a replacement text with the values of
// a photo whose EXIF shooting time was accepted, or with the sample values when reader is
// nullptr, then tidies the separators that empty values leave. Values go in literally: a "$" in
// a camera's text is a dollar sign; only control characters become "_" (WithoutControlCharacters),
// since every expansion ends up in a name. A value that holds a keyword of a later step is
// expanded by that step. A text without "{" comes back untouched. A date-time text that does not
// parse leaves the fields it lacks at the unknown values above and the weekday empty.
std::string ExpandPhotoKeywords(const std::string& text, int id, const ExifReader* reader);

// The same for a file dated by a point in time: only the date, time and "{ID}" keywords get
// values; the camera keywords and "{weekday}" become empty. A time the platform cannot convert
// gives the unknown date (0000-00-00, time -1-1). A file dated by the date in its name is
// expanded the same way (ExpandKeywords with KeywordSource::FromDateTime).
std::string ExpandTimeKeywords(const std::string& text, int id, PointInTime time);

// How the values go into the text: as they are, or with every "$" doubled, for a text that is
// then read as an ECMAScript replacement string (a rename rule's), so that a "$" in a camera's
// text still comes out as one dollar sign while the "$1" the user typed keeps its meaning.
enum class ValueEscaping { None, ForReplacementFormat };

// ExpandPhotoKeywords or ExpandTimeKeywords, as the source says, with the values escaped as asked.
std::string ExpandKeywords(const std::string& text, int id, const KeywordSource& source,
                           ValueEscaping escaping);

// Removes empty brackets, shrinks runs of "-", "_" and spaces, and strips up to three separator
// characters from each end: the last step of every expansion.
std::string TidySeparators(const std::string& text);

}  // namespace sorvane
