// Component callback order, deferred destruction and the template registry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Templates.h"
#include "support/Harness.h"

namespace {

// Checks the engine's callback order by having each test component append "tag.Callback" to one
// global list, which the tests compare with the exact sequence they expect. The fixture clears the
// list, tests build objects and run frames through the harness, and many clear the list again so
// that only the frames under test are compared. Two table-driven tests share one prepared scene
// and change it either between frames or from inside an Update. The last tests turn to the
// template registry's error path and to world positions.
std::vector<std::string> g_calls;

// Records its callbacks; can run an action from Update.
class Probe : public Component {
public:
    std::string tag;
    std::function<void(Probe&)> onUpdate;

protected:
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".Fixed"); }
    void Update() override {
        g_calls.push_back(tag + ".Update");
        // The action runs after this Update is recorded, so whatever it causes is listed behind
        // it: a spawner gives "s.Update", then "add late", then ".Awake".
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// The "add" entry goes in before AddComponent, which runs Awake at once outside a template build.
// The list therefore gains "add e" and then ".Awake", and only later callbacks carry the tag.
Probe* AddProbe(GameObject* obj, const std::string& tag) {
    g_calls.push_back("add " + tag);
    auto* p = obj->AddComponent<Probe>();
    p->tag = tag;  // Awake already ran with an empty tag outside a build
    return p;
}

class LifecycleTest : public ::testing::Test {
protected:
    // The list is global and outlives each fixture, so without this a test would begin with the
    // entries of the one before it.
    void SetUp() override { g_calls.clear(); }
    Harness h;
    Engine& engine = Engine::Instance();
};

TEST_F(LifecycleTest, TemplateBuilderWiresTreeBeforeAwakeThenStartPrecedesFirstUpdate) {
    Templates::Register("test/Probe", [](GameObject& root) {
        auto* a = root.AddComponent<Probe>();
        // Awake waits until the builder has returned, so the tag is already set when it runs. That
        // is why the test expects "a.Awake" here, where a probe added directly records ".Awake".
        a->tag = "a";
        GameObject* child = Engine::Instance().CreateObject("child", &root);
        auto* b = child->AddComponent<Probe>();
        b->tag = "b";
    });
    GameObject* root = Templates::Instantiate("test/Probe");
    ASSERT_NE(root, nullptr);
    // The root is named after the last part of the template path: "test/Probe" gives "Probe".
    EXPECT_EQ(root->name(), "Probe");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "b.Awake"}));
    g_calls.clear();
    h.Frame(0.01f);  // no fixed step is due yet
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, StartRunsBeforeTheFirstFixedStep) {
    GameObject* obj = engine.CreateObject("o");
    auto* p = obj->AddComponent<Probe>();
    p->tag = "p";
    // 0.02 s is exactly one fixed step, so the step falls due in the object's very first frame and
    // Start has to come ahead of it.
    h.Frame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{".Awake", "p.Start", "p.Fixed", "p.Update"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject* obj = engine.CreateObject("spawner");
    Probe* spawner = AddProbe(obj, "s");
    bool spawned = false;
    spawner->onUpdate = [&](Probe&) {
        // The action stays set for the second frame, so the flag keeps it to a single spawn.
        if (spawned) return;
        spawned = true;
        GameObject* o = Engine::Instance().CreateObject("late");
        AddProbe(o, "late");
    };
    h.Frame(0.01f);
    // The two frames add up to 0.011 s, short of the first step at 0.02, so no Fixed entry is
    // expected. The late object wakes inside the first frame, but its Start and first Update
    // belong to the second.
    h.Frame(0.001f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"add s", ".Awake", "s.Start", "s.Update", "add late", ".Awake",
                                                 "late.Start", "s.Update", "late.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtFrameEndWithChildrenAndNoFurtherCallbacks) {
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", parent);
    GameObject* grandchild = engine.CreateObject("grandchild", child);
    // Created last, so its Update comes after those of the whole family. All three victims have
    // had their Update by the time they are destroyed, and the list shows what follows: OnDestroy
    // from the deepest child up.
    GameObject* killer = engine.CreateObject("killer");
    Probe* k = AddProbe(killer, "k");
    AddProbe(parent, "p");
    AddProbe(child, "c");
    AddProbe(grandchild, "g");
    h.Frame(0.001f);
    g_calls.clear();

    k->onUpdate = [&](Probe&) { Object::Destroy(parent); };
    h.Frame(0.001f);
    EXPECT_FALSE(engine.IsAlive(parent));
    EXPECT_FALSE(engine.IsAlive(child));
    EXPECT_FALSE(engine.IsAlive(grandchild));
    EXPECT_EQ(engine.Find("child"), nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Update", "c.Update", "g.Update", "k.Update", "g.OnDestroy",
                                                 "c.OnDestroy", "p.OnDestroy"}));
    g_calls.clear();
    // The parent is gone by now, so the action must be removed before the next Update would hand
    // its old pointer to Destroy.
    k->onUpdate = nullptr;
    // The clock goes from 0.002 to 0.052 s and passes the steps at 0.02 and 0.04, hence two Fixed
    // entries before the Update.
    h.Frame(0.05f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k.Fixed", "k.Fixed", "k.Update"}));
}

TEST_F(LifecycleTest, ObjectDestroyedEarlierInAFrameGetsNoLaterCallbackThatFrame) {
    // The reverse of the test above: the killer comes first, so the victim is marked before its
    // turn and "v.Update" must be missing, though OnDestroy still runs at the end of the frame.
    GameObject* killer = engine.CreateObject("killer");
    GameObject* victim = engine.CreateObject("victim");
    Probe* k = AddProbe(killer, "k");
    AddProbe(victim, "v");
    h.Frame(0.001f);
    g_calls.clear();
    k->onUpdate = [&](Probe&) { Object::Destroy(victim); };
    h.Frame(0.001f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k.Update", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingParentAndChildInOneFrameCallsOnDestroyOnce) {
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", parent);
    AddProbe(child, "c");
    engine.Destroy(child);
    engine.Destroy(parent);  // child already marked; parent takes it anyway
    engine.Destroy(child);   // a second destroy is ignored
    h.Frame(0.001f);
    // The probe gets its OnDestroy although no frame had run before it was destroyed, and only one
    // although it was reached both by itself and through its parent.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.OnDestroy"), 1);
}

TEST_F(LifecycleTest, InactiveObjectsGetNoUpdateUntilShown) {
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", parent);
    AddProbe(child, "c");
    parent->SetActive(false);
    h.Frame(0.001f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.Update"), 0);
    parent->SetActive(true);
    h.Frame(0.001f);
    // The list is not cleared between the two frames, so the counts cover both: one Start in all,
    // and one Update, from the frame in which the parent was shown.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.Start"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "c.Update"), 1);
}

// A scene whose pass lists have settled: roots a, b (with child c) and an
// inactive d, each with a probe; two frames have run.
struct SettledScene {
    GameObject *a, *b, *c, *d;
    Probe *pa, *pb, *pc, *pd;
};

SettledScene Settle(Engine& engine, Harness& h) {
    SettledScene s{};
    s.a = engine.CreateObject("a");
    s.b = engine.CreateObject("b");
    s.c = engine.CreateObject("c", s.b);
    s.d = engine.CreateObject("d");
    s.pa = AddProbe(s.a, "a");
    s.pb = AddProbe(s.b, "b");
    s.pc = AddProbe(s.c, "c");
    s.pd = AddProbe(s.d, "d");
    // Hidden before the first frame, so its probe has not started. Showing it later therefore
    // yields "d.Start" ahead of the updates.
    s.d->SetActive(false);
    h.Frame(0.001f);
    h.Frame(0.001f);
    // Drops the entries of the set-up and of the first Starts, so a case compares only what
    // follows its change.
    g_calls.clear();
    return s;
}

struct SceneChange {
    const char* name;
    std::function<void(SettledScene&)> change;
    std::vector<std::string> nextFrame;  // the callbacks of the frame after the change
};

// Between two frames each change of the scene shows in the next frame, however
// long the lists had been kept.
TEST_F(LifecycleTest, EveryChangeOfTheSceneShowsInTheNextFrame) {
    const std::vector<SceneChange> cases = {
        {"hide a parent", [](SettledScene& s) { s.b->SetActive(false); }, {"a.Update"}},
        {"show an object",
         [](SettledScene& s) { s.d->SetActive(true); },
         {"d.Start", "a.Update", "b.Update", "c.Update", "d.Update"}},
        {"disable a component", [](SettledScene& s) { s.pc->enabled = false; }, {"a.Update", "b.Update"}},
        {"move a child under a hidden object", [](SettledScene& s) { s.c->SetParent(s.d); }, {"a.Update", "b.Update"}},
        {"move a child to the front",
         [](SettledScene& s) {
             s.c->SetParent(nullptr);
             // With c now a root behind b, a becomes its child, so the pass visits b, c and then
             // a.
             s.a->SetParent(s.c);
         },
         {"b.Update", "c.Update", "a.Update"}},
        {"add a component",
         [](SettledScene& s) {
             g_calls.clear();
             AddProbe(s.a, "e");
             // Removes the "add e" and ".Awake" left by AddProbe, since the expected list holds
             // only the callbacks of the frame.
             g_calls.clear();
         },
         {"e.Start", "a.Update", "e.Update", "b.Update", "c.Update"}},
        {"destroy an object",
         [](SettledScene& s) { Object::Destroy(s.b); },
         {"a.Update", "c.OnDestroy", "b.OnDestroy"}},
    };
    for (const SceneChange& t : cases) {
        // Starts each case from an empty engine, or the objects of the case before would add their
        // own callbacks.
        engine.Reset();
        SettledScene s = Settle(engine, h);
        t.change(s);
        h.Frame(0.001f);
        EXPECT_EQ(g_calls, t.nextFrame) << t.name;
        g_calls.clear();
    }
}

// During a pass: a change to a component later in the pass counts at once
// when it stops that component, and from the next pass when it starts one.
TEST_F(LifecycleTest, ChangesDuringAPassStopAtOnceAndStartFromTheNextPass) {
    // Here nextFrame is the frame in which the change itself happens. Each list opens with
    // "a.Update" because a's probe records its Update before it makes the change.
    const std::vector<SceneChange> cases = {
        {"hide a later object", [](SettledScene& s) { s.b->SetActive(false); }, {"a.Update"}},
        {"disable a later component", [](SettledScene& s) { s.pb->enabled = false; }, {"a.Update", "c.Update"}},
        {"hide and show a later object",
         [](SettledScene& s) {
             // What counts is the state when the pass reaches b. Off and on again before then
             // leaves b and its child c with their Update.
             s.b->SetActive(false);
             s.b->SetActive(true);
         },
         {"a.Update", "b.Update", "c.Update"}},
        {"show a hidden object", [](SettledScene& s) { s.d->SetActive(true); }, {"a.Update", "b.Update", "c.Update"}},
        {"enable a disabled component",
         [](SettledScene& s) {
             s.pd->enabled = true;
             s.d->SetActive(true);
         },
         {"a.Update", "b.Update", "c.Update"}},
        {"destroy a later object",
         [](SettledScene& s) { Object::Destroy(s.b); },
         {"a.Update", "c.OnDestroy", "b.OnDestroy"}},
        {"add a component to a later object",
         [](SettledScene& s) { AddProbe(s.b, "e"); },
         {"a.Update", "add e", ".Awake", "b.Update", "c.Update"}},
    };
    for (const SceneChange& t : cases) {
        engine.Reset();
        SettledScene s = Settle(engine, h);
        const ObjectRef refs[4] = {s.a, s.b, s.c, s.d};  // handles: a destroyed object must not be read
        bool once = false;
        s.pa->onUpdate = [&](Probe&) {
            // The action runs again in the second frame. Without the flag it would repeat the
            // change there, adding a second "e" or destroying b through a dead pointer.
            if (once) return;
            once = true;
            t.change(s);
        };
        h.Frame(0.001f);
        EXPECT_EQ(g_calls, t.nextFrame) << t.name << ", the frame of the change";
        g_calls.clear();
        h.Frame(0.001f);
        // The next pass sees the scene as the change left it.
        std::vector<std::string> updates;
        for (const std::string& call : g_calls) {
            // Only updates are compared, because an object shown in the last frame also records
            // its Start in this one.
            if (call.ends_with(".Update")) updates.push_back(call);
        }
        std::vector<std::string> want;
        // Listed in the order the pass visits them, which none of these changes alters. The
        // pointers may dangle after a destroy, so they are read only once the handle has been
        // found alive.
        const Probe* probes[4] = {s.pa, s.pb, s.pc, s.pd};
        for (int i = 0; i < 4; ++i) {
            if (!engine.IsAlive(refs[i])) continue;
            if (probes[i]->IsLive()) want.push_back(probes[i]->tag + ".Update");
            // Index 1 is b, and only the case that adds "e" gives it a second component. That
            // probe runs after b's own and before c's.
            if (i == 1 && refs[i]->components().size() > 1) want.push_back("e.Update");
        }
        EXPECT_EQ(updates, want) << t.name << ", the next frame";
        g_calls.clear();
    }
}

TEST_F(LifecycleTest, UnknownTemplatePathLogsAnErrorAndCreatesNothing) {
    const size_t roots = engine.Roots().size();
    EXPECT_EQ(Templates::Instantiate("Prefabs/NoSuchThing"), nullptr);
    EXPECT_EQ(engine.Roots().size(), roots);
    ASSERT_EQ(h.ErrorLines().size(), 1u);
    EXPECT_NE(h.ErrorLines()[0].find("\"Prefabs/NoSuchThing\""), std::string::npos);
}

TEST_F(LifecycleTest, WorldPositionFollowsParentsAndSurvivesReparenting) {
    GameObject* a = engine.CreateObject("a");
    a->localPosition = {100, 200, 0};
    a->localScale = {2, 2, 1};
    GameObject* b = engine.CreateObject("b", a);
    b->localPosition = {10, -5, 0};
    // The parent's position plus its scale times the local position: 100 + 2 * 10 = 120 and 200 +
    // 2 * -5 = 190.
    EXPECT_EQ(b->position(), (Vector3{120, 190, 0}));
    GameObject* c = engine.CreateObject("c");
    // The true keeps the world position, although b leaves the offset and the scale it had under
    // a.
    b->SetParent(c, true);
    EXPECT_EQ(b->position(), (Vector3{120, 190, 0}));
    b->SetPosition({b->position().x, 646, 0});
    EXPECT_EQ(b->position().y, 646);
}

}  // namespace
