/*
 * Checks two promises of a growing container of db::Value: a reference from EmplaceBack still
 * names the same element after later appends, and slots filled again after Clear start out null.
 * Both tests repeat for each count in kCounts and fill through Numbered, which alternates integers
 * and texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/StableValues.h"

namespace {

db::Value Numbered(std::size_t i) {
  return i % 2 == 0 ? db::Value::Int(static_cast<std::int64_t>(i)) : db::Value::Text("Wert " + std::to_string(i));
}

// Counts on both sides of the block edges.
const std::size_t kCounts[] = {1, 255, 256, 257, 600, 1025};

TEST(StableValues, ReferencesStayOverLaterAppends) {
  for (const std::size_t count : kCounts) {
    db::StableValues values;
    std::vector<const db::Value*> places;
    for (std::size_t i = 0; i < count; ++i) {
      db::Value& added = values.EmplaceBack();
      EXPECT_TRUE(added.IsNull()) << i;
      added = Numbered(i);
      places.push_back(&added);
    }
    EXPECT_EQ(values.Size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      // Compares addresses, not values, so an equal copy at another place fails too.
      ASSERT_EQ(&values[i], places[i]) << count << " " << i;
      EXPECT_EQ(values[i], Numbered(i)) << count << " " << i;
    }
  }
}

TEST(StableValues, ClearedValuesComeBackNull) {
  for (const std::size_t count : kCounts) {
    db::StableValues values;
    for (std::size_t i = 0; i < count; ++i) values.PushBack(Numbered(i));
    values.Clear();
    EXPECT_EQ(values.Size(), 0u);
    // These slots held non-null values before Clear, so a leftover would show here.
    for (std::size_t i = 0; i < count; ++i) EXPECT_TRUE(values.EmplaceBack().IsNull()) << count << " " << i;
    values.PushBack(db::Value::Text("danach"));
    // The refill took indexes 0 to count - 1, so this value sits at count.
    EXPECT_EQ(values[count], db::Value::Text("danach"));
  }
  db::StableValues never;
  never.Clear();
  EXPECT_EQ(never.Size(), 0u);
}

}  // namespace
