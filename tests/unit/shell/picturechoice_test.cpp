#include "shell/picturechoice.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "scores/file_helpers.h"

namespace fs = std::filesystem;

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


// A fresh folder under /tmp, removed with its contents, that holds files of any name.
class PictureFolder {
public:
    std::string file(const std::string& name) const {
        writeFile(dir / name, "not really a picture");
        return dir / name;
    }
    TempFolder dir;
    const std::string path = dir.path();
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

// Once a level start's time is spent, no file is tried any more: the picture the last
// level was built on stands in, and a picture whose try was cut short is not held
// against it in later level starts.
TEST(PictureChoice, ASpentBudgetGivesThePictureShownBefore) {
    ChoiceFolder pics({"slow.png", "other.bmp"});
    Bitmap shown(123, 77);
    shown.fill(Bitmap::makeColor(10, 200, 30));
    PictureChoice earlier(pics.folders());
    earlier.keepAsShown(shown);

    PictureChoice late(pics.folders(), std::chrono::milliseconds(0));
    ASSERT_EQ(late.count(), 2);
    for (int index = 0; index < late.count(); ++index) {
        const Bitmap standIn = late.load(index, 2);
        ASSERT_FALSE(standIn.getError());
        EXPECT_EQ(standIn.getWidth(), 123);
        EXPECT_EQ(standIn.getHeight(), 77);
        EXPECT_EQ(getpixel(standIn.getBitmap(), 60, 40), Bitmap::makeColor(10, 200, 30));
    }
    late.refuse(0);
    EXPECT_EQ(late.count(), 1);
    EXPECT_EQ(PictureChoice(pics.folders()).count(), 2) << "nothing struck out for the run";
}

namespace {

// getPicture looks in "./pics" of the working folder.
class GetPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        fs::create_directory(dir.path + "/pics");
        fs::current_path(dir.path);
    }
    void TearDown() override { fs::current_path(previous); }
    void picture(const std::string& name) { dir.file("pics/" + name); }

    PictureFolder dir;
    fs::path previous;
};

TEST_F(GetPictureTest, EmptyFolderGivesEmptyTextWithoutDrawing) {
    picture("photo.jpg");
    std::srand(5);
    const int next = std::rand();
    std::srand(5);
    EXPECT_STREQ(getPicture(), "");
    EXPECT_EQ(std::rand(), next);
}

TEST_F(GetPictureTest, BothPicturesComeBackAboutEquallyOften) {
    picture("a.png");
    picture("b.bmp");
    std::srand(1);
    int a = 0, b = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string path = getPicture();
        if (path == "./pics/a.png") ++a;
        else if (path == "./pics/b.bmp") ++b;
        else ADD_FAILURE() << "unexpected path " << path;
    }
    EXPECT_GT(a, 150);
    EXPECT_GT(b, 150);
}

TEST_F(GetPictureTest, DrawsOneNumberAndReusesItsBuffer) {
    picture("a.png");
    picture("b.png");
    std::srand(9);
    std::rand();
    const int second = std::rand();
    std::srand(9);
    const char* first = getPicture();
    EXPECT_EQ(std::rand(), second);
    const std::string firstText = first;
    EXPECT_EQ(getPicture(), first);
    EXPECT_EQ(firstText.rfind("./pics/", 0), 0u);
}

// An installed game chooses among its own pictures and the player's, all alike; a
// player's folder that is missing or holds no picture changes nothing.
TEST(GetPictureFromFolders, EveryPictureOfEveryFolderIsChosen) {
    struct Case {
        const char* name;
        std::vector<const char*> game, player;
        bool playerFolderMade;
    };
    const Case cases[] = {
        {"both", {"a.png", "b.pcx"}, {"mine.bmp"}, true},
        {"player_only", {}, {"mine.tga", "also.lbm"}, true},
        {"player_folder_missing", {"a.png"}, {}, false},
        {"player_holds_no_picture", {"a.png"}, {"photo.jpg", ".hidden.png"}, true},
    };
    for (const Case& c : cases) {
        PictureFolder game, player;
        std::set<std::string> expected;
        for (const char* f : c.game) expected.insert(game.file(f));
        for (const char* f : c.player) {
            const std::string path = player.file(f);
            if (f[0] != '.' && std::string(f).find(".jpg") == std::string::npos) expected.insert(path);
        }
        const std::string playerFolder = c.playerFolderMade ? player.path : player.path + "/none";
        std::srand(3);
        std::set<std::string> seen;
        for (int i = 0; i < 200; ++i) seen.insert(getPicture({game.path, playerFolder}));
        EXPECT_EQ(seen, expected) << c.name;
    }
}

TEST(GetPictureFromFolders, NoPictureAnywhereGivesEmptyText) {
    PictureFolder game, player;
    game.file("photo.jpg");
    EXPECT_STREQ(getPicture({game.path, player.path}), "");
    EXPECT_STREQ(getPicture({}), "");
}

}  // namespace
