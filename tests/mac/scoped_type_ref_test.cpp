/*
 * Checks who owns a reference, and when it is released, as ScopedTypeRef objects are built, moved,
 * reset and emptied. A traits type counts releases per address instead of freeing anything. The
 * counts are static and outlive each test, so the fixture clears them first. Owners live in inner
 * scopes so that their destructors have run before the final counts are read.
 */
#include "mac/scoped_type_ref.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace tuckly::mac {
namespace {

// Stands in for CFRelease: counts releases per object so a double release or a leak shows.
struct CountingTraits {
    static inline std::map<const int*, int> releases;
    static void release(const int* object) { ++releases[object]; }
};
using Scoped = ScopedTypeRef<const int*, CountingTraits>;

class ScopedTypeRefTest : public ::testing::Test {
  protected:
    void SetUp() override { CountingTraits::releases.clear(); }
    // Indexing inserts a zero for an object never released, so a test that expects the map to be
    // empty must not call this first.
    int releasesOf(const int& object) { return CountingTraits::releases[&object]; }
    const int a = 1;
    const int b = 2;
};

TEST_F(ScopedTypeRefTest, AdoptedReferenceIsReleasedOnceAtTheEndOfItsOwner) {
    {
        Scoped owner(&a);
        EXPECT_EQ(owner.get(), &a);
        EXPECT_TRUE(owner);
        EXPECT_EQ(releasesOf(a), 0);
    }
    EXPECT_EQ(releasesOf(a), 1);
}

TEST_F(ScopedTypeRefTest, NullIsNeverReleased) {
    { Scoped failedCreate(nullptr); }
    { Scoped empty; }
    EXPECT_TRUE(CountingTraits::releases.empty());
}

TEST_F(ScopedTypeRefTest, MovingHandsOwnershipOnWithoutAnExtraRelease) {
    {
        Scoped first(&a);
        Scoped second(std::move(first));
        EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
        EXPECT_EQ(second.get(), &a);
        Scoped third;
        third = std::move(second);
        EXPECT_EQ(third.get(), &a);
    }
    EXPECT_EQ(releasesOf(a), 1);
}

TEST_F(ScopedTypeRefTest, ReplacingAHeldReferenceReleasesTheOldOne) {
    {
        Scoped owner(&a);
        Scoped other(&b);
        owner = std::move(other);
        EXPECT_EQ(releasesOf(a), 1);
        EXPECT_EQ(releasesOf(b), 0);
        // The object a was already released once above; adopting it again here is why its final
        // count is 2.
        owner.reset(&a);
        EXPECT_EQ(releasesOf(b), 1);
        Scoped& self = owner;
        // Self-move must keep the reference: neither released here nor lost before the scope ends.
        owner = std::move(self);
        EXPECT_EQ(owner.get(), &a);
    }
    EXPECT_EQ(releasesOf(a), 2);
    EXPECT_EQ(releasesOf(b), 1);
}

TEST_F(ScopedTypeRefTest, TakeGivesUpOwnershipWithoutReleasing) {
    {
        Scoped owner(&a);
        EXPECT_EQ(owner.take(), &a);
        EXPECT_FALSE(owner);
    }
    EXPECT_EQ(releasesOf(a), 0);
}

}  // namespace
}  // namespace tuckly::mac
