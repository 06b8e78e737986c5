/*
 * Checks a list of untyped pointers with a capacity fixed at construction and positions counted
 * from 1. Adding, inserting and deleting keep the items dense and in order, and refused calls
 * leave them as they were. Ownership is the point to watch: only delete_all releases items, each
 * according to the type it was added as, while delete_item and the list's own end just let go of
 * them.
 */
#include "messages/object_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Only their addresses are used, as distinct items. They are not heap memory, so no list holding
// them may reach delete_all.
int a, b, c, d;

std::vector<void*> items_of(object_list& list) {
  std::vector<void*> out;
  for (unsigned int i = 1; i <= list.get_count(); ++i) out.push_back(list.at(i));
  return out;
}

}  // namespace

TEST(object_list, add_returns_the_position_until_full) {
  object_list list(3);
  EXPECT_EQ(list.add_item(&a), 1);
  EXPECT_EQ(list.add_item(&b), 2);
  EXPECT_EQ(list.add_item(&c), 3);
  EXPECT_EQ(list.add_item(&d), 0);
  EXPECT_EQ(items_of(list), (std::vector<void*>{&a, &b, &c}));
}

TEST(object_list, at_outside_one_to_count_is_null) {
  object_list list(5);
  list.add_item(&a);
  list.add_item(&b);
  EXPECT_EQ(list.at(0), nullptr);
  EXPECT_EQ(list.at(1), &a);
  EXPECT_EQ(list.at(2), &b);
  EXPECT_EQ(list.at(3), nullptr);
  EXPECT_EQ(list.at(100), nullptr);
}

TEST(object_list, insert_moves_the_later_items_up) {
  object_list list(4);
  list.add_item(&a);
  list.add_item(&c);
  EXPECT_EQ(list.insert_item(2, &b), 1);
  EXPECT_EQ(items_of(list), (std::vector<void*>{&a, &b, &c}));
  // count + 1 appends, like add_item, but answers 1
  EXPECT_EQ(list.insert_item(4, &d), 1);
  EXPECT_EQ(items_of(list), (std::vector<void*>{&a, &b, &c, &d}));
}

TEST(object_list, insert_refuses_bad_positions_and_a_full_list) {
  object_list list(2);
  list.add_item(&a);
  EXPECT_EQ(list.insert_item(0, &b), 0);
  // With one item the highest valid position is count + 1 = 2; 3 would leave a gap, although the
  // capacity is not used up.
  EXPECT_EQ(list.insert_item(3, &b), 0);
  EXPECT_EQ(list.insert_item(1, &b), 1);
  EXPECT_EQ(list.insert_item(1, &c), 0);  // full
  EXPECT_EQ(items_of(list), (std::vector<void*>{&b, &a}));
}

TEST(object_list, insert_at_one_into_an_empty_list) {
  object_list list(1);
  EXPECT_EQ(list.insert_item(1, &a), 1);
  EXPECT_EQ(list.at(1), &a);
}

TEST(object_list, delete_item_closes_the_gap_and_ignores_other_positions) {
  object_list list(4);
  list.add_item(&a);
  list.add_item(&b);
  list.add_item(&c);
  list.delete_item(0);
  list.delete_item(4);
  EXPECT_EQ(list.get_count(), 3u);
  list.delete_item(2);
  EXPECT_EQ(items_of(list), (std::vector<void*>{&a, &c}));
  list.delete_item(2);
  list.delete_item(1);
  EXPECT_EQ(list.get_count(), 0u);
  list.delete_item(1);
  EXPECT_EQ(list.get_count(), 0u);
  // room again after deleting
  EXPECT_EQ(list.add_item(&d), 1);
}

TEST(object_list, delete_all_releases_the_items_and_empties_the_list) {
  object_list list(3);
  // Allocated with new because delete_all will release them.
  list.add_item(new int(1));
  list.add_item(new int(2));
  list.delete_all();
  EXPECT_EQ(list.get_count(), 0u);
  EXPECT_EQ(list.at(1), nullptr);
  EXPECT_EQ(list.add_item(&a), 1);
  list.delete_item(1);  // &a is not ours to release
}

TEST(object_list, capacity_zero_accepts_nothing) {
  object_list list(0);
  EXPECT_EQ(list.add_item(&a), 0);
  EXPECT_EQ(list.insert_item(1, &a), 0);
  EXPECT_EQ(list.get_count(), 0u);
}

namespace {

// The destructors below append to this log, so the tests can see which objects were released and
// in what order.
std::vector<std::string> released;

// The virtual destructor lets a derived object be released in full through a base pointer. Such an
// object logs its derived line first and its base line second.
struct tbase_item {
  explicit tbase_item(std::string name_) : name(std::move(name_)) {}
  virtual ~tbase_item() { released.push_back("base " + name); }
  std::string name;
};

struct tderived_item : tbase_item {
  using tbase_item::tbase_item;
  ~tderived_item() override { released.push_back("derived " + name); }
};

}  // namespace

TEST(object_list, delete_all_releases_objects_as_objects) {
  released.clear();
  // Owned here and declared outside the block, so it outlives the list and can show that the list
  // did not release it.
  std::unique_ptr<tbase_item> zero(new tderived_item("zero"));
  {
    object_list list(5);
    list.add_item(new tbase_item("one"));
    tbase_item* two = new tderived_item("two");
    list.add_item(two);  // through a base pointer: the virtual destructor decides
    // Goes in front: the order is now zero, one, two. After the steps below it is one, moved, two
    // and the int, which gives the count of 4.
    list.insert_item(1, zero.get());
    list.add_item(new int(3));  // plain memory
    list.delete_item(1);        // handed back, not released
    // how each item is released moves with it
    list.insert_item(2, new tbase_item("moved"));
    EXPECT_EQ(list.get_count(), 4u);

    list.delete_all();
    EXPECT_EQ(list.get_count(), 0u);
    // Release runs from position 1 upwards. The int has no destructor to log, so it leaves no
    // line.
    EXPECT_EQ(released, (std::vector<std::string>{"base one", "base moved", "derived two", "base two"}));
    released.clear();
    // Left in the list on purpose, so that the end of the block tests what the list's destructor
    // does with an item.
    list.add_item(zero.get());
  }
  // the list's own end releases nothing
  EXPECT_TRUE(released.empty());
  EXPECT_EQ(zero->name, "zero");
}
