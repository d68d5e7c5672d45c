#include "shell/picturechoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "scores/file_helpers.h"

namespace {

// A folder of pictures whose names are unique to this test run: refusals last for
// the whole process.
class ChoiceFolder {
public:
    explicit ChoiceFolder(std::initializer_list<const char*> names) {
        for (const char* name : names) writeFile(dir / name, "picture");
    }
    std::string path(const char* name) const { return dir / name; }
    std::vector<std::string> folders() const { return {dir.path()}; }

private:
    TempFolder dir;
};

}  // namespace

TEST(PictureChoice, OneDrawPicksAmongTheCandidatesAlike) {
    ChoiceFolder pics({"a.png", "b.bmp", "c.lbm"});
    const PictureChoice choice(pics.folders());
    ASSERT_EQ(choice.size(), 3);
    std::srand(4);
    std::rand();
    const int afterOne = std::rand();
    std::srand(4);
    const std::string first = choice.pick();
    EXPECT_EQ(std::rand(), afterOne) << "one number drawn";
    std::map<std::string, int> seen;
    for (int i = 0; i < 600; ++i) ++seen[choice.pick()];
    ASSERT_EQ(seen.size(), 3u);
    for (const char* name : {"a.png", "b.bmp", "c.lbm"}) EXPECT_GT(seen[pics.path(name)], 150) << name;
    EXPECT_EQ(seen.count(first), 1u);
}

TEST(PictureChoice, NothingLeftGivesEmptyTextWithoutDrawing) {
    ChoiceFolder pics({"photo.jpg"});
    const PictureChoice choice(pics.folders());
    EXPECT_EQ(choice.size(), 0);
    std::srand(5);
    const int next = std::rand();
    std::srand(5);
    EXPECT_EQ(choice.pick(), "");
    EXPECT_EQ(std::rand(), next);
}

// A refused picture is out of this choice and of every later one in the run; the
// folder is read when a choice is made, so pictures added meanwhile come in.
TEST(PictureChoice, ARefusedPictureIsNeverOfferedAgainInTheRun) {
    ChoiceFolder pics({"good.png", "broken.tga", "other.pcx"});
    PictureChoice first(pics.folders());
    first.refuse(pics.path("broken.tga"));
    EXPECT_EQ(first.size(), 2);
    for (int i = 0; i < 100; ++i) EXPECT_NE(first.pick(), pics.path("broken.tga"));

    writeFile(pics.path("new.bmp"), "picture");
    const PictureChoice later(pics.folders());
    EXPECT_EQ(later.size(), 3);
    for (int i = 0; i < 100; ++i) EXPECT_NE(later.pick(), pics.path("broken.tga"));

    first.refuse(pics.path("good.png"));
    first.refuse(pics.path("other.pcx"));
    EXPECT_EQ(first.size(), 0);
    EXPECT_EQ(first.pick(), "");
}
