/*
 * Keeps two parallel arrays, the items and the functions that release them, so every shift must
 * move both. Slot 0 is unused and positions run from 1 to count. Only delete_all releases items;
 * the destructor frees just the arrays.
 */
#include "messages/object_list.h"

#include <cstddef>
#include <new>

#include "messages/message_box.h"

object_list::object_list(unsigned int max_count_)
    : items(new (std::nothrow) void*[static_cast<std::size_t>(max_count_) + 1]),
      count(0),
      max_count(0),
      releasers(new (std::nothrow) treleaser[static_cast<std::size_t>(max_count_) + 1]) {
  // Either array may be the one that failed, so both are deleted. max_count stays 0, which makes
  // every later add or insert return 0.
  if (items == nullptr || releasers == nullptr) {
    delete[] items;
    delete[] releasers;
    items = nullptr;
    releasers = nullptr;
    message_puts(4, "Object List", "Memory allocation failed in constructor.");
    return;
  }
  items[0] = nullptr;
  releasers[0] = nullptr;
  max_count = max_count_;
}

object_list::~object_list() {
  delete[] items;
  delete[] releasers;
}

void object_list::release_memory(void* item) { ::operator delete(item); }

int object_list::add_item(void* item) {
  if (count >= max_count) return 0;
  ++count;
  items[count] = item;
  releasers[count] = &release_memory;
  return static_cast<int>(count);
}

int object_list::insert_item(unsigned int position, void* item) {
  if (count >= max_count || position < 1 || position > count + 1) return 0;
  // Runs from the end so nothing is overwritten: inserting at 2 among 3 items moves 3 to 4, then 2
  // to 3.
  for (unsigned int i = count; i >= position; --i) {
    items[i + 1] = items[i];
    releasers[i + 1] = releasers[i];
  }
  items[position] = item;
  // Plain memory is the default; the template overload replaces this entry afterwards for class
  // types.
  releasers[position] = &release_memory;
  ++count;
  return 1;
}

void* object_list::at(unsigned int position) {
  if (position == 0 || position > count) return nullptr;
  return items[position];
}

unsigned int object_list::get_count() { return count; }

void object_list::delete_item(unsigned int position) {
  if (position == 0 || position > count) return;
  for (unsigned int i = position; i < count; ++i) {
    items[i] = items[i + 1];
    releasers[i] = releasers[i + 1];
  }
  --count;
}

void object_list::delete_all() {
  // Emptied first: a destructor that looks at the list finds it empty.
  const unsigned int released = count;
  count = 0;
  for (unsigned int i = 1; i <= released; ++i) releasers[i](items[i]);
}
