// The publisher layer's utilities: the event centre's shape rules and ordering, the thread-safe plain singleton,
// the object pools and the scene-graph lookups.
#include <gtest/gtest.h>

#include <thread>

#include "EngineFixture.h"
#include "engine/GameObject.h"
#include "publisher/EventCenter.h"
#include "publisher/ObjectTool.h"
#include "publisher/SingletonNOMo.h"
#include "publisher/VelmoManager.h"

using namespace engine;
using namespace game;

namespace {

// Drives the event centre, a lazily made singleton, the object pools and the scene-graph lookups
// through small cases. Listener is the handler target for the event tests and records each call as
// text, so order and repetition can be compared as a list of strings. The event centre is reached
// through static calls and is therefore shared by the whole program, which is why its fixture
// empties it around each test. The pool and lookup tests need live game objects and run on the
// engine fixture, where Frames moves time on.
struct Listener {
    std::vector<std::string> heard;
    void OnBool(bool b) { heard.push_back(b ? "true" : "false"); }
    void OnText(std::string s) { heard.push_back(s); }
    void OnNothing() { heard.push_back("-"); }
};

class EventCenterTest : public ::testing::Test {
protected:
    // Subscriptions point at listeners on a test's stack. Clearing before and after keeps one test
    // from sending to another's dead objects, and also drops the shape an event type had taken.
    void SetUp() override { EventCenter::Clear(); }
    void TearDown() override { EventCenter::Clear(); }
};

TEST_F(EventCenterTest, ATypeKeepsTheShapeOfItsFirstHandler) {
    Listener l;
    // This first subscription fixes rewardGaSet as a bool event; the three failures below are all
    // measured against it.
    EventCenter::AddListener(EventTypes::rewardGaSet, CallBack<bool>::Of(&l, &Listener::OnBool));
    try {
        EventCenter::AddListener(EventTypes::rewardGaSet, CallBack<std::string>::Of(&l, &Listener::OnText));
        FAIL() << "a string handler joined a bool event";
    } catch (const EventCenterError& e) {
        // The text is compared whole, so it pins down the event's name and both shapes: the one
        // already held first, then the one that was refused.
        EXPECT_EQ(std::string(e.what()), "尝试为事件rewardGaSet添加不同类型的委托，当前事件所对应的委托是CallBack<bool>，"
                                         "要添加的委托类型为CallBack<string>");
    }
    // The refused handler must leave nothing behind. The bool send still works and l hears exactly
    // one "true", with no entry from OnText.
    EventCenter::send(EventTypes::rewardGaSet, true);
    EXPECT_EQ(l.heard, std::vector<std::string>{"true"}) << "the first subscription stays";

    // Sending with other arguments, and removing another shape, fail with their own texts.
    EXPECT_THROW(EventCenter::send(EventTypes::rewardGaSet, std::string("x")), EventCenterError);
    // Sending no argument at all is a shape of its own and fails just like a wrong argument type.
    EXPECT_THROW(EventCenter::send(EventTypes::rewardGaSet), EventCenterError);
    try {
        EventCenter::RemoveListener(EventTypes::rewardGaSet, CallBack<>::Of(&l, &Listener::OnNothing));
        FAIL();
    } catch (const EventCenterError& e) {
        EXPECT_NE(std::string(e.what()).find("移除监听错误：尝试为事件rewardGaSet移除不同类型的委托"), std::string::npos);
    }
    // Removing from a type nobody listens to is a missing key.
    EXPECT_THROW(EventCenter::RemoveListener(EventTypes::rewardTx, CallBack<std::string>::Of(&l, &Listener::OnText)),
                 std::out_of_range);
}

TEST_F(EventCenterTest, HandlersRunInOrderAndAFreshHandlerRemovesTheLastEqualOne) {
    Listener a, b;
    EventCenter::AddListener(EventTypes::rewardTx, CallBack<std::string>::Of(&a, &Listener::OnText));
    EventCenter::AddListener(EventTypes::rewardTx, CallBack<std::string>::Of(&b, &Listener::OnText));
    EventCenter::AddListener(EventTypes::rewardTx, CallBack<std::string>::Of(&a, &Listener::OnText));
    EventCenter::send(EventTypes::rewardTx, std::string("1"));
    EXPECT_EQ(a.heard.size(), 2u) << "subscribed twice, runs twice";
    EXPECT_EQ(b.heard.size(), 1u);

    // The callback passed here is a new object, so removal has to match by target and method
    // rather than by identity. Of the subscriptions a, b, a it takes away one a, and the next send
    // gives a one more entry instead of two.
    EventCenter::RemoveListener(EventTypes::rewardTx, CallBack<std::string>::Of(&a, &Listener::OnText));
    EventCenter::send(EventTypes::rewardTx, std::string("2"));
    EXPECT_EQ(a.heard, (std::vector<std::string>{"1", "1", "2"})) << "one removal leaves one subscription";

    EventCenter::RemoveListener(EventTypes::rewardTx, CallBack<std::string>::Of(&a, &Listener::OnText));
    EventCenter::RemoveListener(EventTypes::rewardTx, CallBack<std::string>::Of(&b, &Listener::OnText));
    EXPECT_FALSE(EventCenter::HasListeners(EventTypes::rewardTx)) << "the last removal deletes the entry";
    // The event carried strings until now, yet an int is accepted: the shape went away with the
    // entry, so there is nothing left to compare 5 with.
    EXPECT_NO_THROW(EventCenter::send(EventTypes::rewardTx, 5)) << "then any send does nothing";
}

TEST_F(EventCenterTest, ASendReachesTheHandlersItBeganWithWhateverTheyChange) {
    Listener late;
    std::vector<std::string> order;
    // second is declared before first because first's lambda captures it by reference and removes
    // that very callback while the send is running.
    CallBack<bool> second([&](bool) { order.push_back("second"); });
    CallBack<bool> first([&](bool) {
        order.push_back("first");
        EventCenter::RemoveListener(EventTypes::rewardGaSet, second);
        EventCenter::AddListener(EventTypes::rewardGaSet, CallBack<bool>::Of(&late, &Listener::OnBool));
    });
    EventCenter::AddListener(EventTypes::rewardGaSet, first);
    EventCenter::AddListener(EventTypes::rewardGaSet, second);
    EventCenter::send(EventTypes::rewardGaSet, true);
    // first has already removed second when second's turn comes, but it still runs, as this send
    // keeps to the handlers present when it began. For the same reason late, added during the
    // send, hears nothing yet.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(late.heard.empty());
    EventCenter::send(EventTypes::rewardGaSet, false);
    // The list is now first, late. During this send first subscribes late once more, but that
    // addition again waits for a later send, so late hears "false" once and not twice.
    EXPECT_EQ(late.heard, std::vector<std::string>{"false"});
}

// Init counts its own runs. The counter is atomic because whichever thread gets to instance()
// first may be the one that runs Init.
struct Counted : SingletonNOMo<Counted> {
    static inline std::atomic<int> inits{0};
    void Init() override { ++inits; }
};

TEST(SingletonNOMo, ThreadsReadingAtOnceGetOneInstanceInitialisedOnce) {
    // The vector has its full size before any thread starts, so each thread writes only its own
    // slot and needs no lock. The joins come before the slots are read.
    std::vector<Counted*> seen(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Counted::instance(); });
    for (auto& t : threads) t.join();
    for (Counted* c : seen) EXPECT_EQ(c, seen[0]);
    EXPECT_EQ(Counted::inits.load(), 1);
}

class PublisherObjects : public testutil::EngineTest {};

TEST_F(PublisherObjects, APooledObjectIsHandedOutAgainAndADestroyedOneIsNot) {
    GameObject* first = ObjectTool::instance()->AddObjectPo("tips", TemplateRef("publisher/Tip"));
    ASSERT_NE(first, nullptr);
    // Releasing hides the object and keeps it under the key "tips"; the next request for that key
    // returns the same pointer and makes it active again.
    ObjectTool::instance()->DesGame("tips", first);
    EXPECT_FALSE(first->activeSelf());
    // The template argument is ignored when something is pooled.
    EXPECT_EQ(ObjectTool::instance()->AddObjectPo("tips", TemplateRef("no/Such")), first);
    EXPECT_TRUE(first->activeSelf());

    // A pooled object that a scene change destroyed is dropped, and a fresh copy made.
    ObjectTool::instance()->DesGame("tips", first);
    // The pool still holds the object when it is destroyed. The frame that follows lets the
    // destruction take effect before the pool is asked again.
    Destroy(first);
    Frames(1);
    GameObject* fresh = ObjectTool::instance()->AddObjectPo("tips", TemplateRef("publisher/Tip"));
    ASSERT_NE(fresh, nullptr);
    // The count is zero because the dead entry was thrown out, and the fresh copy is in use rather
    // than pooled.
    EXPECT_EQ(ObjectTool::instance()->InstanGame("tips").pooledCount(), 0u);

    // Timed release: two at once use two objects, and both come back after their time.
    int released = 0;
    GameObject* a = ObjectTool::instance()->AddObjectPo("timed", TemplateRef("publisher/Tip"), 2, nullptr, [&] { ++released; });
    GameObject* b = ObjectTool::instance()->AddObjectPo("timed", TemplateRef("publisher/Tip"), 2, nullptr, [&] { ++released; });
    EXPECT_NE(a, b);
    // At 60 frames a second this is one second of the two, so both objects are still out. The 70
    // frames after it bring the total to 130, just past the release at 120.
    Frames(60);
    EXPECT_TRUE(a->activeSelf());
    Frames(70);
    EXPECT_EQ(released, 2);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(ObjectTool::instance()->InstanGame("timed").pooledCount(), 2u);
}

TEST_F(PublisherObjects, LookupsWalkTheTreeInTheirOwnOrder) {
    //  root ─ a ─ x (tag "T")
    //       └ b ─ x ─ y
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* ax = GameObject::Create("x", a->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    GameObject* bx = GameObject::Create("x", b->transform());
    GameObject* y = GameObject::Create("y", bx->transform());
    ax->tag = "T";
    y->tag = "T";
    // ObjectTool serves here only as a component to search for. With one on each of the six
    // objects, a result shows which node the search stopped at.
    for (GameObject* g : {root, a, ax, b, bx, y}) g->AddComponent<ObjectTool>();

    EXPECT_EQ(VelmoManager::FindComponent_BFS<ObjectTool>(root->transform(), "x")->gameObject(), ax);
    EXPECT_EQ(VelmoManager::FindComponent_DFS<ObjectTool>(root->transform(), "y")->gameObject(), y);
    EXPECT_EQ(VelmoManager::FindChild_ByTag(root->transform(), "T")->gameObject(), ax);
    // The search upwards starts with the node it is given, so y finds its own component before
    // that of any parent.
    EXPECT_EQ(VelmoManager::GetComponentsInParent<ObjectTool>(y->transform())->gameObject(), y);

    // Children before the node itself.
    auto all = VelmoManager::FindComponentsInChildren<ObjectTool>(b->transform());
    // Under b the order is y, x, b: the deepest child comes first and the starting node last.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->gameObject(), y);
    EXPECT_EQ(all[2]->gameObject(), b);
    // An inactive subtree is left out unless asked for; the top-level rule of GetChildByName likewise.
    b->SetActive(false);
    // With b inactive its whole branch drops out and root, a and a's x remain. The two flags in
    // the next call bring b, its x and y back, making six.
    EXPECT_EQ(VelmoManager::FindComponentsInChildren<ObjectTool>(root->transform()).size(), 3u);
    EXPECT_EQ(VelmoManager::FindComponentsInChildren<ObjectTool>(root->transform(), true, true).size(), 6u);
    EXPECT_EQ(VelmoManager::GetChildByName(b->transform(), "y"), nullptr);
    EXPECT_EQ(VelmoManager::GetChildByName(b->transform(), "y", true, true), y->transform());

    // An empty optional tells the search to carry on; a value is a candidate result.
    std::function<std::optional<std::string>(Transform*, int)> visit = [](Transform* t, int) -> std::optional<std::string> {
        if (t->gameObject()->name == "x") return t->parent()->gameObject()->name;
        return std::nullopt;
    };
    // Breadth first, the x under a is met first and yields "a", which equals the fail value and is
    // passed over. The x under b then yields "b", which ends the search.
    const std::string found = VelmoManager::BFSVisit<std::string, int>(root->transform(), visit, 0, std::string("a"));
    EXPECT_EQ(found, "b")
        << "a result equal to the fail value does not count";

    testutil::LogCapture log;
    // A path that leads nowhere throws and logs the path. With the extra true argument the same
    // failure returns null and logs a different line.
    EXPECT_THROW(VelmoManager::FindComponent<ObjectTool>(root->transform(), "a/nothing"), std::runtime_error);
    EXPECT_TRUE(log.Contains("错误路径：a/nothing"));
    EXPECT_EQ(VelmoManager::FindComponent<ObjectTool>(root->transform(), "a/none", true), nullptr);
    EXPECT_TRUE(log.Contains("Transform is null, name = a/none"));
}

}  // namespace
