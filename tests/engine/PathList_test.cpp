/*
 * Tests that PathList hands back every appended path byte for byte, including after shrink_to_fit
 * and clear, and that it rejects a path without a folder and a name that is too long. Also tests
 * that TextBlocks views keep pointing at the same text as blocks are added. Finally it tests that
 * PlanTable rows refer to sources by their index in a shared PathList, in the order the rows were
 * added.
 */
#include "engine/PathList.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/PlanTable.h"
#include "engine/TextBlocks.h"

namespace sorvane {
namespace {

// Copies each path through operator[] in index order, so comparing with the expected vector checks
// both contents and order.
std::vector<std::string> AllPaths(const PathList& list) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < list.size(); ++i) paths.push_back(list[i]);
    return paths;
}

// Paths come back byte for byte, whatever their folders' order: a folder left and entered
// again, the root, names that are not UTF-8, long names, and enough of them to fill many blocks.
TEST(PathList, GivesBackEveryPathAsAppended) {
    std::vector<std::string> expected;
    PathList list;
    // Keeps the expected path as folder + "/" + name. An empty folder therefore gives "/at the
    // root", and an empty name gives "/photos/".
    const auto append = [&](const std::string& folder, const std::string& name) {
        list.Append(folder, name);
        expected.push_back(folder + "/" + name);
    };
    append("/photos", "a.jpg");
    append("/photos/2017", "b.jpg");
    append("/photos", "c.jpg");  // back in a folder met before
    append("", "at the root");
    append("/photos/caf\xE9", "\xFF\xFE.jpg");
    append("/photos/사진", std::string(255, 'n'));
    append("/photos", "");
    // 40000 paths in 400 folders of 100 each, with names padded by 0 to 59 'x', enough to fill
    // many blocks.
    for (int i = 0; i < 40000; ++i)
        append("/library/d" + std::to_string(i / 100),
               "IMG_" + std::to_string(i) + "_" + std::string(static_cast<size_t>(i % 60), 'x') +
                   ".JPG");
    // The one-argument Append takes a whole path, which must come back unchanged.
    list.Append("/photos/2017/whole path.jpg");
    expected.push_back("/photos/2017/whole path.jpg");

    ASSERT_EQ(list.size(), expected.size());
    EXPECT_EQ(AllPaths(list), expected);
    for (size_t i = 0; i < list.size(); ++i) {
        // Parts gives folder and name separately; joined by "/" they must rebuild each path.
        const PathParts parts = list.Parts(i);
        ASSERT_EQ(std::string(parts.folder) + "/" + std::string(parts.name), expected[i]);
    }
    list.shrink_to_fit();
    // Seven paths precede the loop, so index 40003 is loop item 39996, the path
    // "/library/d399/IMG_39996_" followed by 36 'x' and ".JPG".
    EXPECT_EQ(list[40003], expected[40003]);

    // A path with no "/" cannot be split into folder and name.
    EXPECT_THROW(list.Append("no folder"), std::invalid_argument);
    EXPECT_THROW(list.Append("/photos", std::string(TextBlocks::kMaxLength + 1, 'n')),
                 std::length_error);
    // After clear the list must accept and return new paths.
    list.clear();
    EXPECT_TRUE(list.empty());
    list.Append("/x", "y");
    EXPECT_EQ(AllPaths(list), std::vector<std::string>{"/x/y"});
}

TEST(TextBlocks, ViewsStayValidAsBlocksAreAdded) {
    TextBlocks texts;
    std::vector<TextBlocks::Handle> handles;
    std::vector<std::string_view> views;
    for (int i = 0; i < 3000; ++i) {
        // Texts of 1000 to 1006 bytes, 3000 of them, so many blocks are started after the first
        // views are taken.
        const std::string text(static_cast<size_t>(1000 + i % 7), static_cast<char>('a' + i % 26));
        handles.push_back(texts.Add(text));
        views.push_back(texts.View(handles.back()));
    }
    for (int i = 0; i < 3000; ++i) {
        const std::string expected(static_cast<size_t>(1000 + i % 7),
                                   static_cast<char>('a' + i % 26));
        EXPECT_EQ(views[i], expected) << i;
        // Equal data pointers show that a text never moves once added.
        EXPECT_EQ(texts.View(handles[i]).data(), views[i].data()) << i;
    }
    EXPECT_EQ(texts.View(texts.Add("")), "");
}

TEST(PlanTable, RowsNameTheirSourcesByTheirPlaceInTheScan) {
    auto sources = std::make_shared<PathList>();
    sources->Append("/in/a", "one.jpg");
    sources->Append("/in/a", "two.jpg");
    sources->Append("/in/b", "three.jpg");
    PlanTable rows(sources);
    // Rows name sources by index: row 0 refers to source 2, and source 1 gets no row.
    rows.Add(2, "/out/2017-06-25/three.jpg");
    rows.Add(0, "/out/2017-06-24/one.jpg");  // the second file got no target
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.SourcePath(0), "/in/b/three.jpg");
    EXPECT_EQ(rows.TargetPath(1), "/out/2017-06-24/one.jpg");
    std::vector<std::pair<std::string, std::string>> listed;
    // Iterating yields rows in the order added, each with both paths resolved.
    for (const PlanEntry& row : rows) listed.emplace_back(row.sourcePath, row.targetPath);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{
                          {"/in/b/three.jpg", "/out/2017-06-25/three.jpg"},
                          {"/in/a/one.jpg", "/out/2017-06-24/one.jpg"}}));
    EXPECT_TRUE(PlanTable().empty());
}

}  // namespace
}  // namespace sorvane
