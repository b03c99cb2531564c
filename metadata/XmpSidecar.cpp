#include "metadata/XmpSidecar.h"

#include <expat.h>

#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "metadata/IsoDateText.h"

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

// The dates of one sidecar as the parser meets them.
class XmpReading {
public:
    explicit XmpReading(XML_Parser parser) : parser_(parser) {}

    std::optional<std::string> Best() const {
        for (const std::optional<std::string>& date : dates_)
            if (date) return date;
        return std::nullopt;
    }

    static void XMLCALL StartElement(void* self, const XML_Char* name,
                                     const XML_Char** attributes) {
        static_cast<XmpReading*>(self)->Start(name, attributes);
    }
    static void XMLCALL EndElement(void* self, const XML_Char*) {
        static_cast<XmpReading*>(self)->End();
    }
    static void XMLCALL Text(void* self, const XML_Char* text, int length) {
        static_cast<XmpReading*>(self)->AddText(
            std::string_view(text, static_cast<size_t>(length)));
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
        dates_[property] = ExifTextOfIsoDate(text);
    }

    static int PropertyOf(const XML_Char* name) {
        for (size_t i = 0; i < kDateProperties.size(); ++i)
            if (std::strcmp(name, kDateProperties[i]) == 0) return static_cast<int>(i);
        return -1;
    }

    XML_Parser parser_;
    std::array<std::optional<std::string>, kDateProperties.size()> dates_;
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

std::optional<std::string> XmpCaptureTime(std::string_view xmp, bool last) {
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
    if (XML_Parse(parser.get(), xmp.data(), static_cast<int>(xmp.size()), isFinal) != XML_STATUS_OK)
        return std::nullopt;
    return reading.Best();
}

}  // namespace sorvane
