#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// The bytes of a text file as UTF-8. A file that begins with a UTF-16 byte-order mark (as the
// Windows registry editor writes its exports) is decoded, a UTF-8 byte-order mark is dropped, and
// anything else is taken byte for byte. Decoding never fails: a lone surrogate or a final odd
// byte becomes U+FFFD.
std::string TextAsUtf8(std::string_view bytes);

}  // namespace sorvane
