// The capture times of sidecars: Google Takeout's JSON files and XMP files, read as text.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "metadata/TakeoutJson.h"
#include "metadata/XmpSidecar.h"

namespace sorvane {
namespace {

// Turns the optional seconds into text, with "none" for no value. That lets one table compare
// found and missing times alike.
std::string TakenTime(const std::string& json) {
    const std::optional<int64_t> seconds = TakeoutTakenTime(json);
    return seconds ? std::to_string(*seconds) : "none";
}

// Only photoTakenTime.timestamp of the outermost object counts. It may be a string or a number of
// decimal seconds, and negative values are allowed. A value of 0 means unknown. creationTime is
// never used in its place, and the same key deeper down or inside a top-level array is ignored.
// The whole text must be one complete JSON value: text after it, a cut, non-digits, an empty
// string or a value past int64 all give none.
TEST(TakeoutJson, PhotoTakenTimeOfTheOutermostObject) {
    struct Case {
        const char* label;
        std::string json;
        const char* seconds;
    } cases[] = {
        {"as Takeout writes it",
         R"({"title": "IMG_1.JPG", "creationTime": {"timestamp": "1700000000"},
             "photoTakenTime": {"timestamp": "1609495200", "formatted": "Jan 1, 2021"},
             "geoData": {"latitude": 37.5}})",
         "1609495200"},
        {"a number instead of a text", R"({"photoTakenTime": {"timestamp": 1609495200}})",
         "1609495200"},
        {"before 1970", R"({"photoTakenTime": {"timestamp": "-315619200"}})", "-315619200"},
        {"0: unknown", R"({"photoTakenTime": {"timestamp": "0"}})", "none"},
        {"the creation time alone", R"({"creationTime": {"timestamp": "1700000000"}})", "none"},
        {"deeper down", R"({"x": {"photoTakenTime": {"timestamp": "5"}}})", "none"},
        {"inside an array", R"([{"photoTakenTime": {"timestamp": "5"}}])", "none"},
        {"not digits", R"({"photoTakenTime": {"timestamp": "12a"}})", "none"},
        {"an empty text", R"({"photoTakenTime": {"timestamp": ""}})", "none"},
        {"beyond 64 bits", R"({"photoTakenTime": {"timestamp": "99999999999999999999"}})", "none"},
        {"cut short", R"({"photoTakenTime": {"timestamp": "1609495200"}, "geo)", "none"},
        {"more after the object", R"({"photoTakenTime": {"timestamp": "1"}} {})", "none"},
        {"not JSON", "photoTakenTime=1609495200", "none"},
        {"empty", "", "none"},
    };
    // The label names the failing case, since the table has no SCOPED_TRACE.
    for (const auto& c : cases) EXPECT_EQ(TakenTime(c.json), c.seconds) << c.label;
}

// One hundred thousand nested arrays must end the parse with no value. The second case puts a
// valid photoTakenTime before the deep member of the same object and still expects none. So deep
// nesting fails the whole document, not just the deep part.
TEST(TakeoutJson, DeepNestingEndsTheParse) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(TakenTime(deep), "none");
    const std::string nestedObjects =
        R"({"photoTakenTime": {"timestamp": "7"}, "x": )" + deep + "}";
    EXPECT_EQ(TakenTime(nestedObjects), "none");
}

// The flag tells XmpCaptureTime whether the text is the whole file (true) or only its start
// (false). Most cases pass a whole file.
std::string CaptureTime(const std::string& xmp, bool last = true) {
    return XmpCaptureTime(xmp, last).value_or("none");
}

// An XMP packet with these attributes on its description and these elements inside it.
std::string Packet(const std::string& attributes, const std::string& elements = "") {
    // The exif, xmp and photoshop name spaces are declared on the description. Attributes and
    // elements passed in can therefore use those prefixes directly.
    return R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/"
 xmlns:exif="http://ns.adobe.com/exif/1.0/" xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/"
 )" + attributes +
           ">" + elements + "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

// The priority is exif:DateTimeOriginal, then photoshop:DateCreated, then xmp:CreateDate, whatever
// their form or order. A date becomes "YYYY:MM:DD HH:MM:SS". A zone and a fraction are dropped
// without being applied, missing seconds become 00, a date alone gets 00:00:00, blanks around
// element text are trimmed, and EXIF's own form is accepted. A year and month alone skip to the
// next property, but text after a time gives none. Properties are matched by their name space, not
// by their local name alone.
TEST(XmpSidecar, BestPropertyInAttributeOrElementForm) {
    struct Case {
        const char* label;
        std::string xmp;
        const char* time;
    } cases[] = {
        {"attribute", Packet(R"(exif:DateTimeOriginal="1987-07-15T14:20:00")"),
         "1987:07:15 14:20:00"},
        {"element",
         Packet("", "<exif:DateTimeOriginal>1987-07-15T14:20:00</exif:DateTimeOriginal>"),
         "1987:07:15 14:20:00"},
        {"DateTimeOriginal before DateCreated before CreateDate, wherever they stand",
         Packet(R"(xmp:CreateDate="2024-06-01T08:00:00" photoshop:DateCreated="1990-01-01")",
                "<exif:DateTimeOriginal>1987-07-15T14:20:00</exif:DateTimeOriginal>"),
         "1987:07:15 14:20:00"},
        {"DateCreated before CreateDate",
         Packet(R"(xmp:CreateDate="2024-06-01T08:00:00")",
                "<photoshop:DateCreated>1990-01-02T03:04:05</photoshop:DateCreated>"),
         "1990:01:02 03:04:05"},
        {"CreateDate alone", Packet(R"(xmp:CreateDate="2024-06-01T08:00:00")"),
         "2024:06:01 08:00:00"},
        {"a zone is not applied", Packet(R"(exif:DateTimeOriginal="2023-04-12T15:30:12+09:00")"),
         "2023:04:12 15:30:12"},
        {"UTC and a fraction", Packet(R"(exif:DateTimeOriginal="2023-04-12T15:30:12.345Z")"),
         "2023:04:12 15:30:12"},
        {"minutes without seconds", Packet(R"(exif:DateTimeOriginal="2023-04-12T15:30-05:00")"),
         "2023:04:12 15:30:00"},
        {"a date alone", Packet(R"(photoshop:DateCreated="1975-08-01")"), "1975:08:01 00:00:00"},
        {"blanks around an element's date",
         Packet("", "<photoshop:DateCreated>\n  1975-08-01T10:11:12\n</photoshop:DateCreated>"),
         "1975:08:01 10:11:12"},
        {"EXIF's colons and a space", Packet(R"(exif:DateTimeOriginal="2023:04:12 15:30:12")"),
         "2023:04:12 15:30:12"},
        {"a year and month are no date, the next property counts",
         Packet(R"(exif:DateTimeOriginal="1987-07" xmp:CreateDate="2024-06-01T08:00:00")"),
         "2024:06:01 08:00:00"},
        {"text after the time", Packet(R"(exif:DateTimeOriginal="2023-04-12T15:30:12 noon")"),
         "none"},
        {"other name spaces' properties of the same name",
         Packet(R"(xmlns:other="urn:x" other:DateTimeOriginal="2001-01-01T00:00:00")"), "none"},
        {"no date at all", Packet(R"(xmp:Rating="5")"), "none"},
        {"not well-formed", Packet(R"(exif:DateTimeOriginal="1987-07-15T14:20:00")") + "<", "none"},
        {"not XML", "DateTimeOriginal=1987-07-15", "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(CaptureTime(c.xmp), c.time) << c.label;
}

// No entity is ever declared or expanded, nor an external one fetched: a document type ends the
// parse, whatever it holds.
TEST(XmpSidecar, DocumentTypesAndEntitiesAreRefused) {
    // Two internal entities, one expanding to ten of the other. The document type alone must
    // refuse both the attribute's and the element's reference.
    const std::string laughs = R"(<?xml version="1.0"?>
<!DOCTYPE x [<!ENTITY a "1987-07-15T14:20:00"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>
<x exif:DateTimeOriginal="&a;" xmlns:exif="http://ns.adobe.com/exif/1.0/">&b;</x>)";
    // An external entity used as an element's date text.
    const std::string external = R"(<?xml version="1.0"?>
<!DOCTYPE x [<!ENTITY e SYSTEM "file:///etc/passwd">]>
<x xmlns:exif="http://ns.adobe.com/exif/1.0/"><exif:DateTimeOriginal>&e;</exif:DateTimeOriginal></x>)";
    // No document type here: an undeclared entity reference in the element's text must also give
    // none.
    const std::string undeclared =
        Packet("", "<exif:DateTimeOriginal>&date;</exif:DateTimeOriginal>");
    for (const std::string* xmp : {&laughs, &external, &undeclared})
        EXPECT_EQ(CaptureTime(*xmp), "none") << *xmp;
}

// The first part of a file longer than what is read counts up to where it was cut.
TEST(XmpSidecar, TheStartOfALongerFile) {
    // 5000 blanks of element content lie between the attribute and the closing tags. Dropping the
    // last 100 bytes therefore removes every closing tag but leaves the attribute.
    const std::string whole =
        Packet(R"(exif:DateTimeOriginal="1987-07-15T14:20:00")", std::string(5000, ' '));
    const std::string start = whole.substr(0, whole.size() - 100);
    // Read as only the start of a file, the missing end is accepted and the attribute already
    // parsed is the result. Read as a whole file, the same bytes are ill-formed and give none.
    EXPECT_EQ(CaptureTime(start, false), "1987:07:15 14:20:00");
    EXPECT_EQ(CaptureTime(start, true), "none") << "as a whole file it is cut short";
}

}  // namespace
}  // namespace sorvane
