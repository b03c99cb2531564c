#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvane {

// The capture time an XMP sidecar holds, in the form of the EXIF texts ("YYYY:MM:DD hh:mm:ss",
// see ExifTextOfIsoDate): exif:DateTimeOriginal, else photoshop:DateCreated, else
// xmp:CreateDate, each as an attribute of rdf:Description or as an element of its own; a
// property that holds no date of those forms counts as absent. The text is parsed by expat with
// no document type at all: a DOCTYPE, and so every entity declaration, ends the parse. last
// tells whether the text is the whole file; when it is not, what was read up to its end counts.
// Nothing when the XML is not well-formed or names no date.
std::optional<std::string> XmpCaptureTime(std::string_view xmp, bool last = true);

}  // namespace sorvane
