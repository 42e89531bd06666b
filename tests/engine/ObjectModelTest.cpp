/*
 * Exercises the object model as a whole: the order of component hooks, deferred destruction,
 * activation, templates, copies of live objects, event lists and scene loads. Most tests attach
 * Recorder components, which write lines such as "a.Awake" to one shared Journal, then run frames
 * and compare the journal with the expected order. Because the journal, the asset root and the
 * template cache are shared, the fixture prepares them before each test, and a test clears the
 * journal again once its setup has logged lines of its own.
 */
#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/TestComponents.h"
#include "engine/World.h"

using namespace engine;
using testutil::Journal;
using testutil::Recorder;

namespace {

class ObjectModel : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/engine");
        Templates::ClearCache();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
    }
    // The label is set after AddComponent returns. On an active object Awake and OnEnable have
    // then already been logged under the default label "r"; on an inactive one they come later,
    // under the new label.
    static Recorder* Add(GameObject* go, std::string label) {
        auto* r = go->AddComponent<Recorder>();
        r->label = std::move(label);
        return r;
    }
};

TEST_F(ObjectModel, HooksRunInFrameOrder) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();  // Awake and OnEnable come at once, with the default label
    r->label = "a";
    // Start and the update hooks are logged only with this flag, which keeps them out of the other
    // journals.
    r->logFrames = true;
    Frames(2);
    // The first frame runs Start, Update and LateUpdate without a fixed step; the second begins
    // with FixedUpdate.
    std::vector<std::string> expected = {"r.Awake", "r.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                         "a.FixedUpdate", "a.Update", "a.LateUpdate"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(ObjectModel, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadEmpty) {
    GameObject* go = GameObject::Create("A");
    Recorder* r = Add(go, "a");
    GameObject* child = GameObject::Create("Child", go->transform());
    Add(child, "c");
    Ref<Recorder> ref(r);
    Ref<GameObject> childRef(child);
    // Drops the Awake and OnEnable lines of the setup, so that the comparison covers destruction
    // alone.
    Journal().clear();

    Destroy(go);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_EQ(GameObject::Find("Child"), nullptr) << "an object being destroyed is not found";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(ref.get(), nullptr);
    // The whole tree is disabled first, parent before child, and only then destroyed in the same
    // order.
    std::vector<std::string> expected = {"a.OnDisable", "c.OnDisable", "a.OnDestroy", "c.OnDestroy"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(ObjectModel, DelayedDestroyWaitsForScaledTime) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    Frames(20);  // a third of a second
    EXPECT_TRUE(ref);
    // Forty frames make two thirds of a second, past the delay of 0.5.
    Frames(20);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectModel, DeactivationSendsDisableAndReactivationEnable) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    Add(child, "c");
    Journal().clear();
    // Only the parent's own flag changes; the child goes inactive through the hierarchy, and its
    // components still get the hooks.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    std::vector<std::string> expected = {"c.OnDisable", "c.OnEnable"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(ObjectModel, InactiveObjectsAwakeOnFirstActivation) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    // Nothing runs on an inactive object when a component is added, so the label is in place
    // before Awake and the journal reads "a.Awake".
    Add(go, "a");
    EXPECT_TRUE(Journal().empty());
    go->SetActive(true);
    std::vector<std::string> expected = {"a.Awake", "a.OnEnable"};
    EXPECT_EQ(Journal(), expected);
}

// One throwing component must cost neither the frame nor the other objects their updates; the log
// names the hook, the type and the object.
TEST_F(ObjectModel, ExceptionsInHooksAreLoggedAndPlayGoesOn) {
    struct Thrower : Component {
        BRAZIER_COMPONENT(Thrower)
        void Update() override { throw std::runtime_error("boom"); }
    };
    testutil::LogCapture log;
    GameObject* go = GameObject::Create("Bad");
    go->AddComponent<Thrower>();
    Recorder* r = Add(GameObject::Create("Good"), "g");
    r->logFrames = true;
    Frames(1);
    EXPECT_TRUE(log.Contains("Update of Thrower on 'Bad' threw: boom"));
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "g.Update"), Journal().end());
}

TEST_F(ObjectModel, RegistryReusesDestroyedSlotsAndStaysFullWhenFull) {
    // A table of three slots: Register returns the slot taken, or -1 when none is free.
    Registry<Recorder, 3> reg;
    std::vector<Recorder*> rs;
    for (int i = 0; i < 4; ++i) rs.push_back(Add(GameObject::Create("R" + std::to_string(i)), std::to_string(i)));
    EXPECT_EQ(reg.Register(rs[0]), 0);
    EXPECT_EQ(reg.Register(rs[1]), 1);
    EXPECT_EQ(reg.Register(rs[2]), 2);
    EXPECT_EQ(reg.Register(rs[3]), -1) << "the fourth stays unregistered";
    Destroy(rs[1]->gameObject());
    Frames(1);
    // Nobody unregistered the object; its slot reads null because the object is gone.
    EXPECT_EQ(reg[1], nullptr);
    EXPECT_EQ(reg.Register(rs[3]), 1) << "the destroyed slot is reused";
    std::vector<std::string> walked;
    reg.ForEach([&](Recorder* r) { walked.push_back(r->label); });
    // The walk follows slot order, not the order of registration: "3" sits in slot 1, where "1"
    // used to be.
    EXPECT_EQ(walked, (std::vector<std::string>{"0", "3", "2"}));
}

// Two copies of one template are spawned so that a reference leading into the wrong copy would be
// noticed.
TEST_F(ObjectModel, SpawnedTemplatesPointInsideTheirCopy) {
    GameObject* a = Spawn("Pair", Vector3(10, 0, 0));
    GameObject* b = Spawn("Pair", Vector3(20, 0, 0));
    ASSERT_TRUE(a && b);
    auto* ra = a->GetComponent<Recorder>();
    auto* rb = b->GetComponent<Recorder>();
    EXPECT_EQ(ra->peer.get(), a->transform()->Find("Child")->gameObject()->GetComponent<Recorder>());
    EXPECT_EQ(rb->peer.get(), b->transform()->Find("Child")->gameObject()->GetComponent<Recorder>());
    EXPECT_EQ(ra->other.get(), a->transform()->Find("Child/Leaf")->gameObject());
    EXPECT_EQ(ra->peer->peer.get(), ra) << "\".\" is the copy's root";
    EXPECT_EQ(ra->numbers, (std::vector<int>{1, 2, 3}));
    // The child sits one unit from its root, so spawning at x = 10 puts it at 11.
    EXPECT_FLOAT_EQ(a->transform()->Find("Child")->position().x, 11);
    // Awake runs in pre-order after the whole tree exists.
    std::vector<std::string> first(Journal().begin(), Journal().begin() + 6);
    // Six lines are the first copy's share: three Recorders with two hooks each.
    EXPECT_EQ(first, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                                               "leaf.Awake", "leaf.OnEnable"}));
}

TEST_F(ObjectModel, NestedTemplatesTakeOverridesAndKeepTheirOwnPaths) {
    GameObject* outer = Spawn("Outer", Vector3());
    ASSERT_TRUE(outer);
    // Inner is a template used inside another, so paths exist at two levels here.
    GameObject* inner = outer->transform()->Find("Inner")->gameObject();
    auto* ri = inner->GetComponent<Recorder>();
    EXPECT_EQ(ri->label, "inner");
    EXPECT_EQ(ri->count, 7);
    EXPECT_EQ(outer->GetComponent<Recorder>()->peer.get(), ri);
    // The inner template's own path is resolved from Inner, not from the outer root, or Child
    // would not be found.
    EXPECT_EQ(ri->peer.get(), inner->transform()->Find("Child")->gameObject()->GetComponent<Recorder>());
    EXPECT_FLOAT_EQ(inner->transform()->position().x, 5);
}

TEST_F(ObjectModel, EventListsRunInOrderAndSkipDestroyedTargets) {
    GameObject* a = Spawn("Pair", Vector3());
    auto* root = a->GetComponent<Recorder>();
    GameObject* leaf = a->transform()->Find("Child/Leaf")->gameObject();
    Journal().clear();
    root->onPoke.Invoke();
    // The list holds three calls on three targets. The last one deactivates the leaf, which is why
    // it shows as OnDisable.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"child.Add(2)", "root.Poke", "leaf.OnDisable"}));
    EXPECT_FALSE(leaf->activeSelf());

    // Takes the leaf with it, since it is a child of Child; two of the three calls lose their
    // target.
    Destroy(a->transform()->Find("Child")->gameObject());
    Frames(1);
    Journal().clear();
    root->onPoke.Invoke();
    // The calls without a target are passed over silently, and the one on the root still runs.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"root.Poke"}));
}

TEST_F(ObjectModel, InstantiateCopiesALiveTreeAndRemapsInnerReferences) {
    GameObject* outside = GameObject::Create("Outside");
    Recorder* o = Add(outside, "outside");
    GameObject* a = Spawn("Pair", Vector3());
    auto* root = a->GetComponent<Recorder>();
    root->label = "changed";
    // Points one reference out of the tree, to set it against the root's reference, which stays
    // inside.
    a->transform()->Find("Child")->gameObject()->GetComponent<Recorder>()->peer = o;
    GameObject* copy = Instantiate(a, Vector3(3, 4, 0));
    auto* rc = copy->GetComponent<Recorder>();
    // The copy is taken from the live object and not from its template, so the changed label comes
    // along.
    EXPECT_EQ(rc->label, "changed");
    // A reference to something within the source tree is turned to the matching object in the
    // copy.
    EXPECT_EQ(rc->peer.get(), copy->transform()->Find("Child")->gameObject()->GetComponent<Recorder>());
    EXPECT_EQ(rc->peer->peer.get(), o) << "references outside the copied tree stay";
    EXPECT_FLOAT_EQ(copy->transform()->position().y, 4);
    Journal().clear();
    rc->onPoke.Invoke();
    EXPECT_EQ(Journal().front(), "child.Add(2)");
    EXPECT_EQ(rc->peer->count, 2) << "the copy's event list targets the copy";
}

// Unknown fields and component types are reported and skipped, while an unknown template gives
// null.
TEST_F(ObjectModel, BadTemplatesNameTheFileAndField) {
    testutil::LogCapture log;
    GameObject* go = Spawn("Broken", Vector3());
    ASSERT_TRUE(go) << "what can be built is built";
    EXPECT_TRUE(log.Contains("templates/Broken.json:Broken: unknown field 'wat'"));
    EXPECT_TRUE(log.Contains("unknown component type 'NoSuchComponent'"));
    EXPECT_TRUE(log.Contains("Broken.Recorder: unknown field 'bogus'"));
    EXPECT_EQ(Spawn("Missing", Vector3()), nullptr);
    EXPECT_TRUE(log.Contains("unknown template 'Missing'"));
}

TEST_F(ObjectModel, SceneLoadsReportProgressAndWakeTheWholeSceneAtOnce) {
    auto op = SceneManager::Get().LoadSceneAsync("Big", LoadSceneMode::Single);
    std::vector<float> progress;
    // The loop is bounded, so a load that stalls fails the test instead of hanging it.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        Frames(1);
        progress.push_back(op->progress);
        if (!op->isDone) {
            EXPECT_TRUE(Journal().empty()) << "nothing wakes before the scene is complete";
        }
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    // At least three readings mean that the load is spread over several frames and not done in
    // one.
    EXPECT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(Journal().front(), "a.Awake");
    auto* a = GameObject::Find("A")->GetComponent<Recorder>();
    // A points to B across the scene, which works once both objects exist.
    EXPECT_EQ(a->peer.get(), GameObject::Find("B")->GetComponent<Recorder>());
    EXPECT_EQ(SceneManager::Get().GetActiveScene().name, "Big");
}

TEST_F(ObjectModel, AdditiveLoadsUnloadsAndKeepAliveObjects) {
    SceneManager::Get().LoadScene("Small");
    Frames(1);
    GameObject* kept = GameObject::Create("Kept");
    // From here on the object belongs to no scene that a load replaces; the last check depends on
    // it.
    DontDestroyOnLoad(kept);
    Ref<GameObject> s(GameObject::Find("S"));
    auto add = SceneManager::Get().LoadSceneAsync("Big", LoadSceneMode::Additive);
    while (!add->isDone) Frames(1);
    EXPECT_TRUE(s);
    EXPECT_EQ(SceneManager::Get().GetActiveScene().name, "Small") << "additive loads keep the active scene";
    auto un = SceneManager::Get().UnloadSceneAsync("Small");
    while (!un->isDone) Frames(1);
    // Unloading Small destroys its objects, so the reference taken earlier reads empty.
    EXPECT_FALSE(s);
    EXPECT_EQ(SceneManager::Get().GetActiveScene().name, "Big") << "another loaded scene becomes active";
    // No mode is given here, and the load replaces what was there, as single mode does.
    auto single = SceneManager::Get().LoadSceneAsync("Small");
    while (!single->isDone) Frames(1);
    EXPECT_EQ(GameObject::Find("A"), nullptr) << "single mode replaces every scene";
    EXPECT_NE(GameObject::Find("Kept"), nullptr) << "kept alive across loads";
}

// Both loads are requested before a frame runs, so the good one waits behind the failing one and
// would hang if a failure did not finish its operation.
TEST_F(ObjectModel, AFailedLoadReportsFailureAndDoesNotBlockLaterLoads) {
    testutil::LogCapture log;
    auto bad = SceneManager::Get().LoadSceneAsync("NoSuchScene");
    auto good = SceneManager::Get().LoadSceneAsync("Small");
    for (int i = 0; i < 10 && !good->isDone; ++i) Frames(1);
    EXPECT_TRUE(bad->isDone);
    // A failed load is also done; a caller that waits for isDone must look at failed to tell the
    // two apart.
    EXPECT_TRUE(bad->failed);
    EXPECT_TRUE(good->isDone);
    EXPECT_FALSE(good->failed);
    EXPECT_TRUE(log.Contains("scene 'NoSuchScene' cannot be loaded"));
}

TEST_F(ObjectModel, FindObjectsOfTypeSkipsInactiveUnlessAsked) {
    Add(GameObject::Create("A"), "a");
    GameObject* b = GameObject::Create("B");
    Add(b, "b");
    b->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    // Passing true includes the inactive B, which the default leaves out.
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(ObjectModel, ReparentingKeepsWorldPose) {
    GameObject* p = GameObject::Create("P");
    p->transform()->SetPosition({10, 5, 0});
    p->transform()->SetLocalRotation(90);
    GameObject* c = GameObject::Create("C");
    c->transform()->SetPosition({10, 6, 0});
    c->transform()->SetParent(p->transform());
    EXPECT_NEAR(c->transform()->position().x, 10, 1e-4);
    EXPECT_NEAR(c->transform()->position().y, 6, 1e-4);
    // In the world C lies at (0, 1) from P. P is turned by 90 degrees, so undoing the turn gives
    // (1, 0) as the local position.
    EXPECT_NEAR(c->transform()->localPosition().x, 1, 1e-4) << "rotated frame: world up is local +x";
    p->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(c->transform()->position().x, 0, 1e-4);
    // The local offset (1, 0), turned by 90 degrees, is (0, 1) again, now counted from a parent at
    // the origin.
    EXPECT_NEAR(c->transform()->position().y, 1, 1e-4) << "carried along with its parent";
}

}  // namespace
