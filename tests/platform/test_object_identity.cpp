// Scene object identity: a destroyed object's handle stays dead even when a
// new object is allocated at the very same address.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "support/Harness.h"

namespace {

TEST(ObjectIdentity, AHandleToADestroyedObjectStaysDeadWhenItsAddressIsReused) {
    Harness h;
    Engine& engine = Engine::Instance();
    GameObject* first = engine.CreateObject("first");
    const ObjectRef handle = first;
    const GameObject* address = first;
    engine.Destroy(first);
    h.Frame(0.001f);  // the object is deleted at the end of the frame

    // The allocator hands the freed block to a later object of the same size.
    GameObject* reused = nullptr;
    std::vector<GameObject*> others;
    for (int i = 0; i < 256 && !reused; ++i) {
        GameObject* o = engine.CreateObject("later");
        if (o == address) reused = o;
        others.push_back(o);
    }
    if (!reused) GTEST_SKIP() << "this allocator did not reuse the address (a sanitizer's quarantine holds it)";
    EXPECT_TRUE(engine.IsAlive(ObjectRef(reused)));
    EXPECT_FALSE(engine.IsAlive(handle)) << "the destroyed object passes for alive through its reused address";
    EXPECT_NE(handle.id(), reused->id());
}

}  // namespace
