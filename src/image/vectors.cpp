/*
 * Allocates and frees float and double vectors whose first index is chosen by the caller.
 * Allocation returns a pointer shifted by the lower bound, and freeing undoes the shift, so both
 * calls must get the same nl.
 */
#include "image/vectors.h"

#include <cstdlib>

#include "messages/message_box.h"
#include "image/matrix2d.h"

namespace {

const char kcaption[] = "UTVECT";

template <typename T>
T* allocate_vector(int nl, int nh, const char* too_large, const char* failed) {
  // One spare element precedes v[nl]. Bounds 1 to 16249 give 16250 floats, exactly 65000 bytes.
  const long count = static_cast<long>(nh) - nl + 2;
  if (count * static_cast<long>(sizeof(T)) > kmax_block_bytes) {
    message_puts(1, kcaption, too_large);
    return nullptr;
  }
  // A count of zero or less never reaches malloc, where a negative one would turn into a huge
  // size.
  T* block = count > 0 ? static_cast<T*>(std::malloc(count * sizeof(T))) : nullptr;
  if (block == nullptr) {
    message_puts(1, kcaption, failed);
    return nullptr;
  }
  // For nl = 5 this is block - 4, so v[5] is block element 1.
  return block + 1 - nl;
}

template <typename T>
void free_vector(T* v, int nl, const char* null_message) {
  // A null v with a lower bound other than 1 would otherwise free a wild pointer.
  if (v == nullptr) {
    message_puts(1, kcaption, null_message);
    return;
  }
  std::free(v + nl - 1);
}

}  // namespace

float* allocate_f_vector(int nl, int nh) {
  return allocate_vector<float>(nl, nh, "Attempt to malloc f_vector larger than 64K",
                                "f_vector allocation failed.");
}

void free_f_vector(float* v, int nl) { free_vector(v, nl, "Attempt to free NULL f_vector."); }

double* allocate_d_vector(int nl, int nh) {
  return allocate_vector<double>(nl, nh, "Attempt to malloc d_vector larger than 64K",
                                 "d_vector allocation failed.");
}

void free_d_vector(double* v, int nl) { free_vector(v, nl, "Attempt to free NULL d_vector."); }
