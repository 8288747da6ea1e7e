/*
 * Checks when component callbacks run, how objects and components are looked up, how Transform
 * parenting and sibling order behave, and how templates are instantiated. Each test constructs an
 * App before it creates any object, and most then advance it with Step and compare a Journal or
 * counters with the expected calls. Outside a build, Awake and OnEnable run at once on an active
 * object. Start, Update and the end of a Destroy wait for a Step, so the number of Steps before a
 * check matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "TestComponents.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;
using testing_support::AddRecorder;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(ObjectLifecycle, CallbacksRunInOrderAcrossFrames) {
    Journal j;  // outlives the app, whose teardown still writes to it
    App app;
    auto& go = GameObject::Create("A");
    auto& r = AddRecorder(go, j, "a");
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    app.Step(kDt);
    EXPECT_EQ(j.back(), "a.Start");
    // Start and the first Update share one Step. Updates are counted and not journalled, which is
    // why a.Start is still the last entry.
    EXPECT_EQ(r.updates, 1);
    go.SetActive(false);
    app.Step(kDt);
    EXPECT_EQ(r.updates, 1);
    go.SetActive(true);
    Destroy(go);
    app.Step(kDt);
    // Switching the object back on adds a second OnEnable but no second Awake or Start. Destroying
    // it while active gives OnDisable before OnDestroy.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnEnable", "a.OnDisable",
                          "a.OnDestroy"}));
}

TEST(ObjectLifecycle, AddComponentOnActiveObjectAwakensAtOnce) {
    App app;
    auto& go = GameObject::Create("A");
    struct Flag : Component {
        bool awoken = false;
        void Awake() override { awoken = true; }
    };
    // No Step is needed here, because Awake has already run when AddComponent returns.
    EXPECT_TRUE(go.AddComponent<Flag>().awoken);
}

TEST(ObjectLifecycle, InactiveObjectAwakensWhenFirstActivated) {
    Journal j;  // outlives the app, whose teardown still writes to it
    App app;
    auto& parent = GameObject::Create("P");
    // The parent is switched off before the child exists, so the child is inactive through its
    // parent from the start and its Awake has to wait.
    parent.SetActive(false);
    auto& child = GameObject::Create("C", &parent.transform());
    AddRecorder(child, j, "c");
    EXPECT_TRUE(j.empty());
    parent.SetActive(true);
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable"}));
}

TEST(ObjectLifecycle, BuildRunsEveryCreationBeforeAnyStart) {
    Journal j;  // outlives the app, whose teardown still writes to it
    App app;
    // Awake and OnEnable are held back until the builder returns, then run component by component
    // in creation order. Both Starts follow in the Step.
    app.RegisterScene("Main", [&](Scene&) {
        auto& a = GameObject::Create("A");
        auto& ra = a.AddComponent<Recorder>();
        ra.journal = &j;  // fields set by the builder are visible in Awake
        ra.id = "a";
        auto& b = GameObject::Create("B");
        auto& rb = b.AddComponent<Recorder>();
        rb.journal = &j;
        rb.id = "b";
    });
    app.LoadScene("Main");
    app.Step(kDt);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start"}));
}

TEST(ObjectLifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    App app;
    auto& parent = GameObject::Create("P");
    auto& child = GameObject::Create("C", &parent.transform());
    Ref<GameObject> ref(child);
    // The transform gets its own Ref to show that destroying an object also empties Refs to its
    // components.
    Ref<Transform> transformRef(child.transform());

    struct Destroyer : Component {
        Ref<GameObject> victim;
        // Stays -1 if Update never gets as far as the Destroy call, which a real count of 0 could
        // not tell apart.
        int childCountSeen = -1;
        bool aliveSeen = false;
        void Update() override {
            if (!victim) return;
            // The parent pointer is taken before the Destroy call, so the count can be read
            // without going through the victim again.
            Transform* parent = victim->transform().parent();
            Destroy(victim);
            childCountSeen = parent->childCount();
            aliveSeen = static_cast<bool>(victim);
            // Makes later Updates return early, so the recorded values stay those of the frame
            // that called Destroy.
            victim = nullptr;
        }
    };
    auto& d = GameObject::Create("D").AddComponent<Destroyer>();
    d.victim = ref;
    app.Step(kDt);  // Start
    app.Step(kDt);  // Update destroys
    EXPECT_EQ(d.childCountSeen, 1) << "still a child until the frame ends";
    EXPECT_TRUE(d.aliveSeen);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST(ObjectLifecycle, DestroyInAwakePreventsStartAndUpdate) {
    App app;
    struct Counts {
        int starts = 0, updates = 0;
    } counts;
    struct SelfDestroying : Component {
        Counts* counts = nullptr;
        void Awake() override { Destroy(gameObject()); }
        void Start() override { ++counts->starts; }
        void Update() override { ++counts->updates; }
    };
    auto& go = GameObject::Create("S");
    Ref<GameObject> ref(go);
    {
        // Holds back Awake until the scope closes, so counts can be set after AddComponent. Awake
        // then runs at the closing brace and destroys its own object.
        App::BuildScope scope(app);
        go.AddComponent<SelfDestroying>().counts = &counts;
    }
    EXPECT_TRUE(ref) << "alive until the frame ends";
    app.Step(kDt);
    // A second Step shows that Start and Update are dropped for good and not just put off by one
    // frame.
    app.Step(kDt);
    EXPECT_FALSE(ref);
    EXPECT_EQ(counts.starts, 0);
    EXPECT_EQ(counts.updates, 0);
}

TEST(ObjectLifecycle, DestroyingAComponentKeepsTheObject) {
    Journal j;  // outlives the app, whose teardown still writes to it
    App app;
    auto& go = GameObject::Create("A");
    auto& r = AddRecorder(go, j, "a");
    Ref<Recorder> ref(r);
    Destroy(r);
    EXPECT_NE(go.GetComponent<Recorder>(), &r) << "a component waiting for destruction is not found";
    app.Step(kDt);
    EXPECT_FALSE(ref);
    EXPECT_EQ(j.back(), "a.OnDestroy");
    // The component that remains is the object's Transform.
    EXPECT_EQ(go.components().size(), 1u);
}

#ifndef NDEBUG
// Compiled only without NDEBUG, because the checks rely on an assertion that exists only in debug
// builds.
TEST(ObjectLifecycleDeathTest, DereferencingADestroyedOrEmptyRefAssertsInDebugBuilds) {
    // This style runs the test binary again for each death check, where the fast style only forks
    // the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Journal j;
    App app;
    auto& r = AddRecorder(GameObject::Create("A"), j, "a");
    Ref<Recorder> ref(r);
    Destroy(r);
    app.Step(kDt);
    EXPECT_DEATH(ref->enabled(), "empty or destroyed Ref");
    // This Ref never pointed at anything, and it must stop with the same message as one whose
    // target was destroyed.
    EXPECT_DEATH(*Ref<Recorder>(), "empty or destroyed Ref");
}
#endif

TEST(ObjectLifecycle, ComponentEnableSwitchCallsEnableAndDisable) {
    Journal j;  // outlives the app, whose teardown still writes to it
    App app;
    auto& r = AddRecorder(GameObject::Create("A"), j, "a");
    r.SetEnabled(false);
    r.SetEnabled(true);
    // No frame has run, so there is no a.Start, and both switches were journalled during the
    // SetEnabled calls.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST(ObjectLifecycle, QuitCallbacksRunBeforeTeardown) {
    Journal j;
    {
        // The inner block ends the App while j is still alive, so the entries written by the
        // teardown can be checked.
        App app;
        AddRecorder(GameObject::Create("A"), j, "a");
        app.Step(kDt);
    }
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"}));
}

TEST(ObjectLifecycle, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    Journal j;
    LogCapture log;
    App app;
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before the recorder, so its exception comes earlier in the pass than the Update that
    // must still run.
    GameObject::Create("T").AddComponent<Thrower>();
    auto& r = AddRecorder(GameObject::Create("A"), j, "a");
    app.Step(kDt);
    app.Step(kDt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(r.updates, 2);
}

// The frame passes visit only components that can tick; one switched back on (or created) by
// another's Update must still get its calls exactly as a walk over every component in creation
// order would give them: this pass when it comes later, the LateUpdate pass either way.
TEST(ObjectLifecycle, ComponentsSwitchedOnDuringAPassTickAsInCreationOrder) {
    struct Counter : Component {
        int starts = 0, updates = 0, lates = 0;
        void Start() override { ++starts; }
        void Update() override { ++updates; }
        void LateUpdate() override { ++lates; }
    };
    struct Trigger : Component {  // runs `action` in its next Update
        std::function<void()> action;
        void Update() override {
            // Empties action before calling it, so one assignment leads to exactly one call.
            if (action) std::exchange(action, nullptr)();
        }
    };
    enum class Switch { EnableComponent, ActivateObject, CreateComponent };
    struct Case {
        Switch how;
        bool targetBeforeTrigger;
        // Both are increases over the count taken just before that frame, not totals.
        int updates, lates;  // the target's calls in the frame it is switched on
    };
    // A target created after the trigger has not been reached yet when it is switched on, so it
    // gets both calls (1, 1). One created before it has missed its turn in the Update pass and
    // gets only LateUpdate (0, 1). A component newly created in Update has not had its Start, so
    // it gets neither call until the next frame (0, 0).
    for (Case c : {Case{Switch::EnableComponent, false, 1, 1}, Case{Switch::EnableComponent, true, 0, 1},
                   Case{Switch::ActivateObject, false, 1, 1}, Case{Switch::ActivateObject, true, 0, 1},
                   Case{Switch::CreateComponent, false, 0, 0}}) {
        // Numbers the cases from 0 to 4 in failure messages. For example, ActivateObject with the
        // target first is 1 * 2 + 1 = 3.
        SCOPED_TRACE(static_cast<int>(c.how) * 2 + c.targetBeforeTrigger);
        App app;
        Counter* target = nullptr;
        // Each call makes a new object and points target at it. Calling it before or after the
        // trigger is created sets their creation order.
        auto makeTarget = [&] { target = &GameObject::Create("Target").AddComponent<Counter>(); };
        if (c.targetBeforeTrigger) makeTarget();
        auto& trigger = GameObject::Create("Trigger").AddComponent<Trigger>();
        if (!c.targetBeforeTrigger && c.how != Switch::CreateComponent) makeTarget();
        // These counters keep ticking, so the passes have other components to visit besides the
        // target and the trigger.
        for (int i = 0; i < 3; ++i) GameObject::Create("Idle").AddComponent<Counter>();
        app.Step(kDt);  // everything has started
        if (c.how == Switch::EnableComponent) target->SetEnabled(false);
        if (c.how == Switch::ActivateObject) target->gameObject().SetActive(false);
        app.Step(kDt);
        // The target is still null in the CreateComponent case, where counting starts from 0.
        int before = target ? target->updates : 0;
        trigger.action = [&] {
            if (c.how == Switch::EnableComponent) target->SetEnabled(true);
            if (c.how == Switch::ActivateObject) target->gameObject().SetActive(true);
            if (c.how == Switch::CreateComponent) makeTarget();
        };
        app.Step(kDt);
        EXPECT_EQ(target->updates - before, c.updates);
        // The count of updates also serves as the base for lates, because the target got one of
        // each in the first frame and none while it was off.
        EXPECT_EQ(target->lates - before, c.lates);
        app.Step(kDt);
        // Switching a component back on must not start it again, while the newly created one has
        // its only Start in this Step.
        EXPECT_EQ(target->starts, 1);
        EXPECT_EQ(target->updates - before, c.updates + 1);
        target->SetEnabled(false);
        app.Step(kDt);
        // Disabling the target again must take it out of the passes, so this last Step adds
        // nothing.
        EXPECT_EQ(target->updates - before, c.updates + 1);
    }
}

// A component that a Start creates starts in the same frame; one whose object another's Start
// activates, too, when it comes later in creation order.
TEST(ObjectLifecycle, StartReachesComponentsSwitchedOnByAnotherStart) {
    struct Counter : Component {
        int starts = 0;
        void Start() override { ++starts; }
    };
    struct Maker : Component {
        GameObject* toActivate = nullptr;
        Counter* made = nullptr;
        void Start() override {
            made = &GameObject::Create("Made").AddComponent<Counter>();
            toActivate->SetActive(true);
        }
    };
    App app;
    auto& maker = GameObject::Create("Maker").AddComponent<Maker>();
    auto& later = GameObject::Create("Later");
    // Switched off before its counter is added, so the counter has had neither Awake nor Start
    // when Maker activates the object. Later was created after Maker, so the Start pass has not
    // gone past it yet.
    later.SetActive(false);
    auto& laterCounter = later.AddComponent<Counter>();
    maker.toActivate = &later;
    app.Step(kDt);
    // Ends the test here if Start never ran, because the next check reads through this pointer.
    ASSERT_NE(maker.made, nullptr);
    EXPECT_EQ(maker.made->starts, 1);
    EXPECT_EQ(laterCounter.starts, 1);
}

TEST(Lookups, ComponentsByTypeInSelfChildrenAndParents) {
    App app;
    struct Base : Component {};
    struct Derived : Base {};
    auto& root = GameObject::Create("Root");
    auto& card = GameObject::Create("Card", &root.transform());
    auto& title = GameObject::Create("Title", &card.transform());
    auto& d = title.AddComponent<Derived>();
    // A lookup by base type finds a derived component, here two levels below the root.
    EXPECT_EQ(root.GetComponentInChildren<Base>(), &d);
    // The search upward begins at the object itself, so it returns the title's own Transform and
    // not the one of the card.
    EXPECT_EQ(title.GetComponentInParent<Transform>(), &title.transform());
    EXPECT_EQ(card.GetComponent<Base>(), nullptr);
    // Title is now inactive through its parent. Lookups skip it by default, and passing true
    // includes it.
    card.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Base>(true), &d);
    EXPECT_EQ(FindObjectOfType<Derived>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Derived>(true), &d);
}

TEST(Lookups, ChildByPathAndObjectByName) {
    App app;
    auto& root = GameObject::Create("Root");
    auto& card = GameObject::Create("Card", &root.transform());
    auto& title = GameObject::Create("Title", &card.transform());
    EXPECT_EQ(root.transform().Find("Card/Title"), &title.transform());
    EXPECT_EQ(root.transform().Find("Card/Missing"), nullptr);
    EXPECT_EQ(GameObject::Find("Title"), &title);
    // A bare name matches an object at any depth, while a path with slashes starts from a root
    // object.
    EXPECT_EQ(GameObject::Find("Root/Card/Title"), &title);
    // An inactive parent is enough to hide Title from GameObject::Find.
    card.SetActive(false);
    EXPECT_EQ(GameObject::Find("Title"), nullptr);
    EXPECT_EQ(root.transform().Find("Card/Title"), &title.transform()) << "paths find inactive children";
}

TEST(TransformTest, ReparentingKeepsWorldPositionAndAppendsLast) {
    App app;
    auto& a = GameObject::Create("A");
    // Move, scale and rotation are all set on the new parent, so the world position survives only
    // if each of them is undone in the local values. On x, a world scale of 1 under a parent scale
    // of 2 needs a local scale of 0.5.
    a.transform().SetLocalPosition({10, 0, 0});
    a.transform().SetLocalScale(2);
    a.transform().SetLocalRotationZ(90);
    auto& b = GameObject::Create("B");
    b.transform().SetPosition({12, 3, -1});
    // Takes sibling index 0, so b has to be appended at index 1.
    GameObject::Create("Existing", &a.transform());
    b.transform().SetParent(&a.transform());
    Vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.y, 3, 1e-4);
    EXPECT_NEAR(p.z, -1, 1e-4);
    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
    EXPECT_NEAR(b.transform().lossyScale().x, 1, 1e-5);

    b.transform().SetParent(nullptr, false);
    // Without a parent, local space and world space are the same.
    EXPECT_EQ(b.transform().position(), b.transform().localPosition());
}

TEST(TransformTest, SiblingOrderCanBeChanged) {
    App app;
    auto& p = GameObject::Create("P");
    auto& a = GameObject::Create("a", &p.transform());
    auto& b = GameObject::Create("b", &p.transform());
    auto& c = GameObject::Create("c", &p.transform());
    // The children start as a, b, c. Moving c first gives c, a, b, and moving a last gives c, b,
    // a. Putting b at index 0 later gives b, c, a.
    c.transform().SetAsFirstSibling();
    a.transform().SetAsLastSibling();
    EXPECT_EQ(p.transform().GetChild(0), &c.transform());
    EXPECT_EQ(p.transform().GetChild(1), &b.transform());
    EXPECT_EQ(p.transform().GetChild(2), &a.transform());
    b.transform().SetSiblingIndex(0);
    EXPECT_EQ(p.transform().GetChild(0), &b.transform());
    // An index past the last child gives null; here the valid ones are 0 to 2.
    EXPECT_EQ(p.transform().GetChild(5), nullptr);
}

TEST(TransformTest, PointConversionsRoundTrip) {
    App app;
    auto& p = GameObject::Create("P");
    p.transform().SetLocalPosition({1, 2, 3});
    p.transform().SetLocalRotationZ(30);
    // An uneven scale and a rotation cannot be swapped, so the point comes back only if the
    // inverse undoes the steps in reverse order.
    p.transform().SetLocalScale({2, 3, 1});
    Vec3 local{0.5f, -1, 2};
    Vec3 back = p.transform().InverseTransformPoint(p.transform().TransformPoint(local));
    EXPECT_NEAR(back.x, local.x, 1e-4);
    EXPECT_NEAR(back.y, local.y, 1e-4);
    EXPECT_NEAR(back.z, local.z, 1e-4);
}

TEST(Templates, InstantiateRunsCallbacksAfterTheFactory) {
    Journal j;  // outlives the app, whose teardown still writes to it
    App app;
    // The factory builds the whole object under the given parent and returns its root. Awake is
    // held back until it returns, so the journal and id set after AddComponent are in place by
    // then.
    Template t{"Box", [&](Transform* parent) -> GameObject& {
                   auto& go = GameObject::Create("Box", parent);
                   auto& r = go.AddComponent<Recorder>();
                   r.journal = &j;
                   r.id = "box";
                   GameObject::Create("Stack", &go.transform());
                   return go;
               }};
    // The path is the key for InstantiateByPath and is separate from the template's own name,
    // "Box".
    app.templates().Register("Board/Box", t);
    auto& parent = GameObject::Create("LevelParent");
    GameObject& box = Instantiate(t, Vec3{3, 4, 0}, &parent.transform());
    EXPECT_EQ(j, (Journal{"box.Awake", "box.OnEnable"}));
    EXPECT_EQ(box.transform().position(), (Vec3{3, 4, 0}));
    EXPECT_EQ(box.transform().parent(), &parent.transform());
    EXPECT_NE(box.transform().Find("Stack"), nullptr);
    // This second box writes to j as well, so it has to come after the journal check.
    EXPECT_NE(InstantiateByPath("Board/Box"), nullptr);
    EXPECT_EQ(InstantiateByPath("Board/Missing"), nullptr);
}

}  // namespace
