#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using namespace std::string_literals;

TEST(TextEncodingTest, ByteOrderMarksChooseTheDecoding) {
    struct Case {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"plain \xb0\xa1 bytes", "plain \xb0\xa1 bytes"},  // no mark: taken as it stands
        {"\xef\xbb\xbfREGEDIT4", "REGEDIT4"},              // UTF-8 mark dropped
        {"\xff\xfe"
         "A\0\x00\xac"s,
         "A\xea\xb0\x80"},  // UTF-16LE: A, 가
        {"\xfe\xff"
         "\0A\xac\x00"s,
         "A\xea\xb0\x80"},  // UTF-16BE
        {"\xff\xfe"
         "\x3d\xd8\xf7\xdc"s,
         "\xf0\x9f\x93\xb7"},  // a surrogate pair
        {"\xff\xfe"
         "\x3d\xd8"
         "A\0"s,
         "\xef\xbf\xbd"
         "A"},  // a lone high surrogate
        {"\xff\xfe"
         "\xf7\xdc"s,
         "\xef\xbf\xbd"},  // a lone low surrogate
        {"\xff\xfe"
         "A\0B"s,
         "A\xef\xbf\xbd"},  // an odd byte at the end
        {"\xff\xfe", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TextAsUtf8(c.bytes), c.utf8) << c.utf8;
}

}  // namespace
}  // namespace sorvane
