/*
 * Walks the malloc-made list, saving each next pointer before its node is freed.
 */
#include "framework/mdi_types.h"

#include <cstdlib>

void free_mdi_type_list_struct(tmdi_type_list_tag* head) {
  while (head != nullptr) {
    tmdi_type_list_tag* next = head->next;
    std::free(head);
    head = next;
  }
}
