// Component lookups: GetComponent keeps each class's type-check answer, so a
// class asked once must not lend its answer (or its offset) to another.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "support/Harness.h"

namespace {

struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};
// Not a component itself; found through a cross cast.
struct Clickable {
    virtual ~Clickable() = default;
    int code = 0;
};
// The interface after the component part, and before it: both ways the two
// parts sit at different addresses inside the object.
struct RoundButton : Round, Clickable {};
struct PlainButton : Clickable, Component {};

template <class T>
T* Expected(GameObject* o) {
    for (const auto& c : o->components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void ExpectSameAsCast(GameObject* o) {
    EXPECT_EQ(o->GetComponent<T>(), Expected<T>(o)) << o->name() << " asked for " << typeid(T).name();
}

TEST(ComponentLookup, EveryClassGetsItsOwnAnswerAskedInAnyOrder) {
    Harness h;
    Engine& engine = Engine::Instance();
    GameObject* round = engine.CreateObject("round");
    round->AddComponent<Round>();
    GameObject* square = engine.CreateObject("square");
    square->AddComponent<Square>();
    GameObject* roundButton = engine.CreateObject("roundButton");
    roundButton->AddComponent<RoundButton>()->code = 1;
    GameObject* plainButton = engine.CreateObject("plainButton");
    plainButton->AddComponent<Square>();
    plainButton->AddComponent<PlainButton>()->code = 2;
    GameObject* bare = engine.CreateObject("bare");

    // Twice over: the second round reads only kept answers.
    for (int pass = 0; pass < 2; ++pass) {
        for (GameObject* o : {round, square, roundButton, plainButton, bare}) {
            ExpectSameAsCast<Shape>(o);
            ExpectSameAsCast<Round>(o);
            ExpectSameAsCast<Square>(o);
            ExpectSameAsCast<Clickable>(o);
            ExpectSameAsCast<RoundButton>(o);
            ExpectSameAsCast<PlainButton>(o);
        }
    }
    ASSERT_NE(roundButton->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(roundButton->GetComponent<Clickable>()->code, 1);
    ASSERT_NE(plainButton->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(plainButton->GetComponent<Clickable>()->code, 2);
    EXPECT_EQ(plainButton->GetComponent<Shape>(), plainButton->components()[0].get());
}

}  // namespace
