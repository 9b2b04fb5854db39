#include <gtest/gtest.h>

#include <vector>
#include <string>

#include "EditorDesk.h"
#include "world/ObjectBase.h"
#include "world/ObjectId.h"

namespace editor_test {
namespace {

// An edit as the keys make it.
struct Edit {
    const char* name;
    const char* script;
    int frames;
};

class Undo : public EditorDesk {
protected:
    void Ctrl(const char* key) { Run(std::string("1-3 hold Control\n2 press ") + key + "\n", 3); }
    std::string Saved(const std::string& path) {
        Press({"M"});
        return Read(path);
    }

    // Each edit, after the keys that go back to a start: saved before and after, undone,
    // redone and undone again, the file each time exactly as saved.
    template <typename Records>
    void Check(const std::vector<Edit>& edits, const std::vector<std::string>& start, const std::string& file,
               const EditHistory<Records>& history) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(edit.name);
            Press(start);
            std::string before = Saved(file);
            std::size_t steps = history.UndoCount();
            Run(edit.script, edit.frames);
            std::string after = Saved(file);
            ASSERT_NE(after, before);
            while (history.UndoCount() > steps) Ctrl("Z");
            EXPECT_EQ(Saved(file), before);
            while (history.RedoCount() > 0) Ctrl("Y");
            EXPECT_EQ(Saved(file), after);
            while (history.UndoCount() > steps) Ctrl("Z");
            ASSERT_EQ(Saved(file), before) << "and back";
        }
    }
};

// Every kind of edit undone gives back the very file that was saved before it, and redone the
// file that was saved after it; the line the reader skipped stays through all of it.
TEST_F(Undo, EachKindOfObjectEditGivesBackTheExactFile) {
    Write("Stage/Objects/objects0.txt", "mobHouse," + Placement(1, 30, 0, 0) + "\nsunMaterial,1,0\nskylid," +
                                            Placement(1, -20, 0, 10) + "\n");
    Press({"L"});
    const std::string file = "Stage/Objects/objects0.txt";
    EXPECT_NE(Saved(file).find("\n#skipped,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,sunMaterial,1,0\n"), std::string::npos);
    Check({{"create", "1 press Space\n", 2},
           {"delete", "1 press 2\n3 press 0\n", 4},
           {"move", "1 press 2\n3 press C\n5-11 hold W\n13-15 hold Q\n", 16},
           {"turn", "1 press 2\n3 press C\n5-8 hold Left\n10-11 hold Down\n", 12},
           {"scale", "1 press 2\n3 press C\n5-9 hold X\n", 10},
           {"clear", "1 press P\n", 2}},
          {"F", "F"}, file, Objects().History());
    EXPECT_NE(Read(file).find("#skipped"), std::string::npos);
}

TEST_F(Undo, EachKindOfAreaEditGivesBackTheExactFile) {
    Press({"F"});
    // Back to the changers with nothing held before each.
    Check({{"create", "1 press Space\n", 2},
           {"delete", "1 press B\n3 press 0\n", 4},
           {"move", "1 press B\n3 press C\n5-10 hold D\n", 11},
           {"turn", "1 press B\n3 press C\n5-7 hold Right\n", 8},
           {"scale", "1 press B\n3 press C\n5-7 hold Z\n", 8},
           {"lead elsewhere", "1 press B\n3 press C\n5 press 4\n7 press 6\n", 8},
           {"sky", "1 press 2\n3 press 2\n5 press X\n7 press 1\n9 press 1\n", 10},
           {"clear", "1 press P\n", 2}},
          {"1", "2"}, "Stage/Area/area0.txt", Markers().History());
}

// A hold is one edit; the last 50 are kept; Ctrl+Z is not Z: nothing shrinks, no area changes.
TEST_F(Undo, HoldsAreOneEditAndTheLastFiftyAreKept) {
    Press({"2", "C"});
    Hold("D", 30);
    EXPECT_EQ(Objects().History().UndoCount(), 1u);
    D3DXMATRIX moved = Objects().selected->world;
    Ctrl("Z");
    EXPECT_EQ(Objects().selected->world._41, 30) << "the whole hold undone, the house still held";
    EXPECT_TRUE(Objects().locked);
    Ctrl("Y");
    EXPECT_TRUE(Objects().selected->world == moved);
    Ctrl("Z");
    EXPECT_FALSE(Objects().selected->world == moved);
    EXPECT_FLOAT_EQ(Objects().selected->world._11, 1) << "Ctrl+Z does not make it smaller";

    Press({"C"});
    for (int i = 0; i < 55; ++i) Press({"Space", "C"});
    EXPECT_EQ(objects.CountGroup(ObjectId::CharacterGroup), 55);
    EXPECT_EQ(Objects().History().UndoCount(), 50u);
    EXPECT_EQ(Objects().History().RedoCount(), 0u) << "a new edit drops what was undone";
    while (Objects().History().UndoCount() > 0) Ctrl("Z");
    EXPECT_EQ(objects.CountGroup(ObjectId::CharacterGroup), 5);

    Press({"F", "2", "2", "2"});
    Ctrl("Z");
    EXPECT_EQ(stage.CurrentArea(), 0) << "Ctrl+Z is no area switch";
}

}  // namespace
}  // namespace editor_test
