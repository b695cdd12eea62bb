/*
 * Checks how Event keeps its subscriptions and delivers a raise. A subscription is an object
 * paired with one of its methods, and the listeners are components on game objects run by a
 * TestEngine. They append to a shared vector, so a test reads both the order of the calls and
 * their arguments from it.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

struct Listener : Component {
    std::vector<int>* seen = nullptr;
    Event<int>* event = nullptr;
    int id = 0;
    // Packs the listener and the value into one number: listener 2 given 5 records 205.
    void OnValue(int v) { seen->push_back(id * 100 + v); }
    void Other(int v) { seen->push_back(-v); }
};

// The vector and the event are declared before the engine, so they are destroyed after it and the
// pointers held by its components stay valid until then.
struct EventFixture : ::testing::Test {
    std::vector<int> seen;
    Event<int> event;
    test::TestEngine t;
    Listener* Make(int id) {
        auto* l = GameObject::Create("L" + std::to_string(id))->AddComponent<Listener>();
        l->seen = &seen;
        l->event = &event;
        l->id = id;
        return l;
    }
};

TEST_F(EventFixture, CallsInSubscriptionOrderAndRemovesOnePairAtATime) {
    Listener* a = Make(1);
    Listener* b = Make(2);
    event.Subscribe(a, &Listener::OnValue);
    event.Subscribe(b, &Listener::OnValue);
    // A repeated pair is a second entry, not a duplicate to drop, so a is called twice.
    event.Subscribe(a, &Listener::OnValue);
    event.Raise(5);
    EXPECT_EQ(seen, (std::vector<int>{105, 205, 105}));

    seen.clear();
    event.Unsubscribe(a, &Listener::Other); // never subscribed: nothing changes
    event.Unsubscribe(b, &Listener::OnValue);
    // b has no entry left, so this changes nothing. The next line takes away one of a's two
    // entries, and the one left records 101.
    event.Unsubscribe(b, &Listener::OnValue);
    event.Unsubscribe(a, &Listener::OnValue);
    event.Raise(1);
    EXPECT_EQ(seen, std::vector<int>{101});
}

TEST_F(EventFixture, RaiseWalksASnapshot) {
    Listener* a = Make(1);
    Listener* b = Make(2);
    Listener* c = Make(3);
    // a unsubscribes b and subscribes c while the event is being raised.
    struct Changer : Component {
        Event<int>* e;
        Listener *b, *c;
        void Go(int) {
            e->Unsubscribe(b, &Listener::OnValue);
            e->Subscribe(c, &Listener::OnValue);
        }
    };
    auto* changer = a->gameObject()->AddComponent<Changer>();
    changer->e = &event;
    changer->b = b;
    changer->c = c;
    event.Subscribe(changer, &Changer::Go);
    event.Subscribe(b, &Listener::OnValue);
    // The list in use is the one from the start of the raise: changer and b. The second raise sees
    // the edited list, so c records 302.
    event.Raise(1);
    EXPECT_EQ(seen, std::vector<int>{201}); // b still called; c not yet
    seen.clear();
    event.Raise(2);
    EXPECT_EQ(seen, std::vector<int>{302});
}

TEST_F(EventFixture, SkipsListenersDestroyedMeanwhile) {
    Listener* a = Make(1);
    event.Subscribe(a, &Listener::OnValue);
    Object::Destroy(a->gameObject());
    // Destruction waits for the end of the frame. The subscription is not removed by hand, so the
    // raise itself must notice that the listener is gone.
    t.Frames(1);
    event.Raise(7);
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventFixture, NestedRaiseIsDeliveredAtOnce) {
    Listener* a = Make(1);
    struct Reraiser : Component {
        Event<int>* e;
        std::vector<int>* seen;
        void Go(int v) {
            seen->push_back(v);
            // The inner raise finishes before this line returns, hence 2 and -2 between 1 and -1.
            // The test on v stops endless recursion.
            if (v == 1) e->Raise(2);
            seen->push_back(-v);
        }
    };
    auto* r = a->gameObject()->AddComponent<Reraiser>();
    r->e = &event;
    r->seen = &seen;
    event.Subscribe(r, &Reraiser::Go);
    event.Raise(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, -2, -1}));
}

TEST(Event, RaiseWithNoListenerDoesNothing) {
    Event<> e;
    e.Raise();
    EXPECT_TRUE(e.empty());
}

} // namespace
} // namespace hideout
