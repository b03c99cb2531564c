#include "engine/NameOrder.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvane {
namespace {

TEST(NameOrder, LettersWithoutCaseThenBytes) {
    struct Case {
        std::string first, second;  // first comes before second
    } cases[] = {
        {"a", "B"},          {"A", "b"},           // letters without regard to case
        {"IMG_1", "img_1"},  {"A.jpg", "a.jpg"},   // equal so: by bytes, capitals first
        {"a", "a.jpg"},      {"a", "ab"},          // a name before the names it begins
        {"ab", "a_b"},       {"Z", "_"},           // letters are compared as capitals
        {"IMG_1", "IMG_10"}, {"IMG_10", "IMG_2"},  // no numbers, only characters
        {"z", "가"},         {"가", "나"},         // bytes above ASCII by their value
        {"1", "A"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ComesBeforeByName(c.first, c.second)) << c.first << " < " << c.second;
        EXPECT_FALSE(ComesBeforeByName(c.second, c.first)) << c.second << " < " << c.first;
    }
    EXPECT_FALSE(ComesBeforeByName("same", "same"));
}

}  // namespace
}  // namespace sorvane
