/*
 * Exercises the cache that hands out meshes and textures by path, using a headless device and real
 * fixture files. Requests go to the one shared ResourceCache instance, so each test empties it at
 * the end, and that also shows that the cache held the last reference. Missing files are asked for
 * repeatedly while stderr is captured, to count how often they are reported.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "HeadlessDevice.h"
#include "velokit/ResourceCache.h"

using Velokit::ResourceCache;

namespace {

using ResourceCacheTest = HeadlessDeviceTest;

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(ResourceCacheTest, SharesOneMeshPerPathAndReportsAMissingOneOnce) {
    ResourceCache& cache = ResourceCache::Instance();
    // Weak pointers keep the test from owning the mesh. With shared ones, the expiry check after
    // Clear would fail.
    std::weak_ptr<Velokit::CMesh> first = cache.GetMesh(FixturePath("Cube/cube.x"));
    std::weak_ptr<Velokit::CMesh> second = cache.GetMesh(FixturePath("Cube/cube.x"));
    EXPECT_EQ(first.lock(), second.lock());
    EXPECT_NE(first.lock()->mesh, nullptr);
    // The key is the path as given: another spelling of the same file is another entry.
    EXPECT_NE(cache.GetMesh(FixturePath("Cube/../Cube/cube.x")), first.lock());

    std::string missing = FixturePath("missing.x");
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        // A missing file still gives an entry, with a null mesh inside, so callers must test the
        // mesh and not just the pointer.
        std::shared_ptr<Velokit::CMesh>& entry = cache.GetMesh(missing);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->mesh, nullptr);
    }
    std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountOf(output, "[Error] Cannot open " + missing), 1) << output;

    cache.Clear();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(cache.meshes.empty());
}

TEST_F(ResourceCacheTest, TextureKeepsTheSizeOfItsFirstRequest) {
    ResourceCache& cache = ResourceCache::Instance();
    std::string path = FixturePath("Cube/cubeSide.png");
    std::weak_ptr<Velokit::TextureHolder> small = cache.GetTexture(path, 128, 128, 0);
    // The path alone finds the entry; the larger size asked for here has no effect, as the 128 by
    // 128 surface below shows.
    std::weak_ptr<Velokit::TextureHolder> again = cache.GetTexture(path, 256, 256, 0);
    ASSERT_FALSE(small.expired());
    EXPECT_EQ(small.lock(), again.lock());
    D3DSURFACE_DESC desc;
    small.lock()->texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 128u);
    EXPECT_EQ(desc.Height, 128u);

    // A missing texture is never cached, so each request tries again, but its box shows once:
    // effects ask for their picture every time one starts.
    std::string missing = FixturePath("missing.png");
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache.GetTexture(missing, 64, 64, 0), nullptr);
    EXPECT_EQ(cache.GetTexture(missing, 64, 64, 0), nullptr);
    std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountOf(output, "Cannot open " + missing), 1) << output;
    // Unlike a missing mesh, which leaves an entry behind, a missing texture gives a null pointer
    // and no entry.
    EXPECT_EQ(cache.textures.count(missing), 0u);
    cache.Clear();
    EXPECT_TRUE(small.expired());
}

}  // namespace
