#include "metadata/XmpSidecar.h"

#include <expat.h>

#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace sorvane {
namespace {

// The properties that date a photo, best first, as expat names them: the name space, a space,
// the local name.
constexpr std::array<const char*, 3> kDateProperties = {
    "http://ns.adobe.com/exif/1.0/ DateTimeOriginal",
    "http://ns.adobe.com/photoshop/1.0/ DateCreated",
    "http://ns.adobe.com/xap/1.0/ CreateDate",
};
constexpr XML_Char kNameSpaceSeparator = ' ';
// Text of one property element worth keeping: a date with a fraction and a zone is far shorter.
constexpr size_t kLongestDateText = 64;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// count digits at text[at...] as a number; -1 when they are not all digits or run past it.
int Digits(std::string_view text, size_t at, size_t count) {
    if (at + count > text.size()) return -1;
    int number = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i])) return -1;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

// What may follow a time: a fraction of a second, then "Z" or an offset ("+09:00", "-0500").
bool IsFractionAndZone(std::string_view rest) {
    size_t at = 0;
    if (at < rest.size() && rest[at] == '.') {
        ++at;
        const size_t digits = at;
        while (at < rest.size() && IsDigit(rest[at])) ++at;
        if (at == digits) return false;
    }
    const std::string_view zone = rest.substr(at);
    if (zone.empty() || zone == "Z") return true;
    if (zone[0] != '+' && zone[0] != '-') return false;
    return (zone.size() == 6 && Digits(zone, 1, 2) >= 0 && zone[3] == ':' &&
            Digits(zone, 4, 2) >= 0) ||
           (zone.size() == 5 && Digits(zone, 1, 4) >= 0) ||
           (zone.size() == 3 && Digits(zone, 1, 2) >= 0);
}

std::string_view Trimmed(std::string_view text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// "YYYY-MM-DD", "YYYY-MM-DDThh:mm" or "YYYY-MM-DDThh:mm:ss", a fraction and a zone after the
// time; a space for the "T" and colons in the date are taken too, as some writers put them.
std::optional<XmpDateTime> ParseDate(std::string_view text) {
    text = Trimmed(text);
    XmpDateTime date;
    auto isDateMark = [](char c) { return c == '-' || c == ':'; };
    if (text.size() < 10 || !isDateMark(text[4]) || text[7] != text[4]) return std::nullopt;
    date.year = Digits(text, 0, 4);
    date.month = Digits(text, 5, 2);
    date.day = Digits(text, 8, 2);
    if (date.year < 0 || date.month < 0 || date.day < 0) return std::nullopt;
    if (text.size() == 10) return date;
    if ((text[10] != 'T' && text[10] != ' ') || text.size() < 16 || text[13] != ':')
        return std::nullopt;
    date.hour = Digits(text, 11, 2);
    date.minute = Digits(text, 14, 2);
    if (date.hour < 0 || date.minute < 0) return std::nullopt;
    size_t end = 16;
    if (text.size() >= 19 && text[16] == ':' && Digits(text, 17, 2) >= 0) {
        date.second = Digits(text, 17, 2);
        end = 19;
    }
    if (!IsFractionAndZone(text.substr(end))) return std::nullopt;
    return date;
}

// The dates of one sidecar as the parser meets them.
class XmpReading {
public:
    explicit XmpReading(XML_Parser parser) : parser_(parser) {}

    std::optional<XmpDateTime> Best() const {
        for (const std::optional<XmpDateTime>& date : dates_)
            if (date) return date;
        return std::nullopt;
    }

    static void XMLCALL StartElement(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<XmpReading*>(self)->Start(name, attributes);
    }
    static void XMLCALL EndElement(void* self, const XML_Char*) {
        static_cast<XmpReading*>(self)->End();
    }
    static void XMLCALL Text(void* self, const XML_Char* text, int length) {
        static_cast<XmpReading*>(self)->AddText(std::string_view(text, static_cast<size_t>(length)));
    }
    // A sidecar never has a document type; one may only declare entities, so none is read.
    static void XMLCALL StartDocumentType(void* self, const XML_Char*, const XML_Char*,
                                          const XML_Char*, int) {
        XML_StopParser(static_cast<XmpReading*>(self)->parser_, XML_FALSE);
    }

private:
    void Start(const XML_Char* name, const XML_Char** attributes) {
        ++depth_;
        for (const XML_Char** attribute = attributes; *attribute; attribute += 2)
            Keep(PropertyOf(attribute[0]), attribute[1]);
        if (open_ < 0) {
            open_ = PropertyOf(name);
            if (open_ >= 0) {
                openDepth_ = depth_;
                text_.clear();
            }
        }
    }

    void End() {
        if (open_ >= 0 && depth_ == openDepth_) {
            Keep(open_, text_);
            open_ = -1;
        }
        --depth_;
    }

    void AddText(std::string_view text) {
        // Only the property element's own text, not that of elements inside it.
        if (open_ >= 0 && depth_ == openDepth_ && text_.size() + text.size() <= kLongestDateText)
            text_ += text;
    }

    // The first occurrence of a property is its value.
    void Keep(int property, std::string_view text) {
        if (property < 0 || kept_[property]) return;
        kept_[property] = true;
        dates_[property] = ParseDate(text);
    }

    static int PropertyOf(const XML_Char* name) {
        for (size_t i = 0; i < kDateProperties.size(); ++i)
            if (std::strcmp(name, kDateProperties[i]) == 0) return static_cast<int>(i);
        return -1;
    }

    XML_Parser parser_;
    std::array<std::optional<XmpDateTime>, kDateProperties.size()> dates_;
    std::array<bool, kDateProperties.size()> kept_{};
    int depth_ = 0;
    int open_ = -1;  // the property whose element is open
    int openDepth_ = 0;
    std::string text_;
};

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

std::optional<XmpDateTime> XmpCaptureTime(std::string_view xmp, bool last) {
    if (xmp.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(
        XML_ParserCreateNS(nullptr, kNameSpaceSeparator));
    if (!parser) return std::nullopt;
    XmpReading reading(parser.get());
    XML_SetUserData(parser.get(), &reading);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetStartDoctypeDeclHandler(parser.get(), XmpReading::StartDocumentType);
    XML_SetElementHandler(parser.get(), XmpReading::StartElement, XmpReading::EndElement);
    XML_SetCharacterDataHandler(parser.get(), XmpReading::Text);
    const XML_Bool isFinal = last ? XML_TRUE : XML_FALSE;
    if (XML_Parse(parser.get(), xmp.data(), static_cast<int>(xmp.size()), isFinal) !=
        XML_STATUS_OK)
        return std::nullopt;
    return reading.Best();
}

}  // namespace sorvane
