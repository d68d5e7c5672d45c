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

// Candidates are every picture of the folders; a retry after a refusal draws nothing
// from the play generator, and reaches every candidate left.
TEST(PictureChoice, CandidatesAndRetriesApartFromPlay) {
    ChoiceFolder pics({"a.png", "b.bmp", "c.lbm", "photo.jpg"});
    const PictureChoice choice(pics.folders());
    ASSERT_EQ(choice.count(), 3);
    std::srand(4);
    const int next = std::rand();
    std::srand(4);
    std::map<std::string, int> seen;
    for (int i = 0; i < 600; ++i) ++seen[choice.path(choice.another())];
    EXPECT_EQ(std::rand(), next) << "nothing drawn from play";
    ASSERT_EQ(seen.size(), 3u);
    for (const char* name : {"a.png", "b.bmp", "c.lbm"}) EXPECT_GT(seen[pics.path(name)], 150) << name;
}

// A refused picture is out of this choice and of every later one in the run; the
// folder is read when a choice is made, so pictures added meanwhile come in.
TEST(PictureChoice, ARefusedPictureIsNeverOfferedAgainInTheRun) {
    ChoiceFolder pics({"good.png", "broken.tga", "other.pcx"});
    PictureChoice first(pics.folders());
    auto indexOf = [](const PictureChoice& choice, const std::string& path) {
        for (int i = 0; i < choice.count(); ++i)
            if (choice.path(i) == path) return i;
        return -1;
    };
    first.refuse(indexOf(first, pics.path("broken.tga")));
    EXPECT_EQ(first.count(), 2);
    EXPECT_EQ(indexOf(first, pics.path("broken.tga")), -1);

    writeFile(pics.path("new.bmp"), "picture");
    const PictureChoice later(pics.folders());
    EXPECT_EQ(later.count(), 3);
    EXPECT_EQ(indexOf(later, pics.path("broken.tga")), -1);
    EXPECT_NE(indexOf(later, pics.path("new.bmp")), -1);
}
