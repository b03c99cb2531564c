#pragma once

#include <optional>
#include <string_view>

namespace sorvane {

// A date and time as an XMP property writes it, taken as the wall-clock time it names: the
// offset of a zone that may follow it is not applied, as a camera's own time is a wall-clock
// time too. Numbers as written, not checked against the calendar; 00:00:00 for a date alone.
struct XmpDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The capture time an XMP sidecar holds: exif:DateTimeOriginal, else photoshop:DateCreated,
// else xmp:CreateDate, each as an attribute of rdf:Description or as an element of its own;
// a property that holds no date of the forms "YYYY-MM-DD", "YYYY-MM-DDThh:mm" and
// "YYYY-MM-DDThh:mm:ss" (with a fraction and a zone, or none) counts as absent. The text is
// parsed by expat with no document type at all: a DOCTYPE, and so every entity declaration,
// ends the parse. last tells whether the text is the whole file; when it is not, what was read
// up to its end counts. Nothing when the XML is not well-formed or names no date.
std::optional<XmpDateTime> XmpCaptureTime(std::string_view xmp, bool last = true);

}  // namespace sorvane
