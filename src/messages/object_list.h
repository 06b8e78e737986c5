#pragma once
// A list of pointers with a capacity fixed at construction and 1-based
// positions. The managers keep their child records in one, the graph windows
// their setup values, the list dialogs their lines.
//
// The list does not own its items, except that delete_all releases them. An
// item stored through a pointer to a class is released as an object of that
// class (its destructor runs, the most derived one where it is virtual); any
// other item is released as plain memory.

#include <type_traits>

class object_list {
 public:
  explicit object_list(unsigned int max_count);
  virtual ~object_list();
  object_list(const object_list&) = delete;
  object_list& operator=(const object_list&) = delete;

  // Appends; the new position, or 0 when the list is full.
  virtual int add_item(void* item);
  // 1 when stored at `position` (1 to count + 1), else 0.
  virtual int insert_item(unsigned int position, void* item);
  // Null for position 0 and above count.
  virtual void* at(unsigned int position);
  virtual unsigned int get_count();
  // Closes the gap; the item itself is not released.
  virtual void delete_item(unsigned int position);
  virtual void delete_all();

  // The same for objects: they remember their class for delete_all.
  template <class T, std::enable_if_t<std::is_class<T>::value, int> = 0>
  int add_item(T* item) {
    const int position = add_item(static_cast<void*>(item));
    if (position != 0) releasers[position] = &release_as<T>;
    return position;
  }
  template <class T, std::enable_if_t<std::is_class<T>::value, int> = 0>
  int insert_item(unsigned int position, T* item) {
    const int stored = insert_item(position, static_cast<void*>(item));
    if (stored != 0) releasers[position] = &release_as<T>;
    return stored;
  }

 private:
  using treleaser = void (*)(void*);
  template <class T>
  static void release_as(void* item) {
    static_assert(sizeof(T) > 0, "items are released as complete objects");
    delete static_cast<T*>(item);
  }
  static void release_memory(void* item);

  void** items;  // entry 0 is always null; items live in 1..count
  unsigned int count;
  unsigned int max_count;
  treleaser* releasers;  // how delete_all releases the item at the same position
};
