#pragma once
// A list of pointers with a capacity fixed at construction and 1-based
// positions. The managers keep their child records in one, the graph windows
// their setup values, the list dialogs their lines.
//
// The list does not own its items, except that delete_all releases them as
// plain memory (no destructor runs): put only items made with a plain `new`
// of a type whose destructor has nothing to do.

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

 private:
  void** items;  // entry 0 is always null; items live in 1..count
  unsigned int count;
  unsigned int max_count;
};
