// The tutorial registry and the challenge database: registration follows the components'
// enabled state, and the database refuses what could never be shown.

#include <gtest/gtest.h>

#include "src/tutorials/LevelTutorials.h"
#include "tests/integration/tutorials/TutorialGame.h"

namespace KelvadoPuzzle::testing {
namespace {

// Counts registry entries by tutorial id, so a duplicate registration shows up as 2 where a plain
// lookup would still succeed. The controller tests load a game, then check this count together
// with the listener count of GameManager::Unlocked, because a tutorial can be registered once and
// still be subscribed twice. The database test needs no game: it feeds JSON text straight to the
// parser.
int Registered(TutorialID id) {
    int n = 0;
    for (auto& t : TutorialController::registeredTutorials)
        if (t && t->GetTutorialID() == id) ++n;
    return n;
}

// Each tutorial component initialised itself when the scene loaded; an unfinished challenge
// intro listens, a finished one does not.
TEST(TutorialController, TutorialsRegisterAndListenFromTheStart) {
    TutorialGame t(1, [] { SetFinished(TutorialID::LockBlock, true); });
    for (TutorialID id : {TutorialID::FirstLevel, TutorialID::SecondLevel, TutorialID::InvisibleBlock, TutorialID::LockBlock,
                          TutorialID::Undo, TutorialID::Shuffle, TutorialID::Recolor, TutorialID::AddBox}) {
        EXPECT_EQ(Registered(id), 1) << ToString(id);
        EXPECT_TRUE(TutorialController::GetTutorial(id)->IsInitialised()) << ToString(id);
    }
    // Two challenge intros exist; LockBlock was marked finished in the setup above, which leaves
    // InvisibleBlock as the one listener.
    EXPECT_EQ(GameManager::Unlocked.ListenerCount(), 1) << "only the unfinished intro listens";
    EXPECT_EQ(TutorialController::GetTutorial(TutorialID::None), nullptr);
}

TEST(TutorialController, ReEnablingATutorialRegistersItOnceAndKeepsOneSubscription) {
    TutorialGame t;
    BaseTutorial* intro = TutorialController::GetTutorial(TutorialID::InvisibleBlock);
    ASSERT_NE(intro, nullptr);
    // Taken as a baseline, so the check below holds whatever else listens to the event.
    const int listeners = GameManager::Unlocked.ListenerCount();
    intro->SetEnabled(false);
    EXPECT_EQ(Registered(TutorialID::InvisibleBlock), 0);
    intro->SetEnabled(true);
    // The second off/on round catches leftovers: a subscription not dropped on disable would raise
    // the count above the baseline.
    intro->SetEnabled(false);
    intro->SetEnabled(true);
    EXPECT_EQ(Registered(TutorialID::InvisibleBlock), 1);
    EXPECT_EQ(GameManager::Unlocked.ListenerCount(), listeners);
    // Unloaded (as the controller does when it goes), it initialises again when looked up.
    intro->Unload();
    // Checked through the held pointer, since GetTutorial on the next line initialises the
    // tutorial again.
    EXPECT_FALSE(intro->IsInitialised());
    EXPECT_TRUE(TutorialController::GetTutorial(TutorialID::InvisibleBlock)->IsInitialised());
}

TEST(TutorialController, TheFinishedRecordIsTheSavedKey) {
    TutorialGame t;
    BaseTutorial* second = TutorialController::GetTutorial(TutorialID::SecondLevel);
    EXPECT_FALSE(second->IsFinished());
    second->FinishTutorial();
    // The key is spelled out so that a changed prefix or id name fails here; players' saved
    // records depend on it.
    EXPECT_EQ(PrefManager::GetInt("TUTORIAL_SecondLevel", 0), 1);
    EXPECT_TRUE(second->IsFinished());
}

TEST(ChallengeTutorialDatabase, ReadsEntriesAndRefusesOnesThatCouldNeverShow) {
    auto ok = ChallengeTutorialDatabase::Parse(
        R"({"data":[{"challengeType":"LockedBlock","title":"T","description":"D","unlockLevel":10},
                    {"challengeType":"InvisibleBlock"}]})");
    ASSERT_TRUE(ok) << ok.error();
    ASSERT_EQ(ok.value().data.size(), 2u);
    EXPECT_EQ(ok.value().data[0].challengeType, ChallengeType::LockedBlock);
    EXPECT_EQ(ok.value().data[0].title, "T");
    // An omitted unlockLevel becomes 1.
    EXPECT_EQ(ok.value().data[1].unlockLevel, 1);
    EXPECT_EQ(ok.value().FirstAt(10), &ok.value().data[0]);
    // Levels match exactly: the entries sit at 10 and 1, so 3 finds neither.
    EXPECT_EQ(ok.value().FirstAt(3), nullptr);
    // Refused in turn: an unknown type, one type listed twice even at different levels (1 by
    // default, and 4), a level below 1, and a root that is not an object.
    for (const char* bad : {R"({"data":[{"challengeType":"Spikes"}]})",
                            R"({"data":[{"challengeType":"LockedBlock"},{"challengeType":"LockedBlock","unlockLevel":4}]})",
                            R"({"data":[{"challengeType":"LockedBlock","unlockLevel":0}]})", R"([])"})
        EXPECT_FALSE(ChallengeTutorialDatabase::Parse(bad)) << bad;
}

}  // namespace
}  // namespace KelvadoPuzzle::testing
