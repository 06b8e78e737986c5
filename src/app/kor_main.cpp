// The command line front end; filled by the command-line work.
#include <cstdio>
int main() {
  std::puts("kor: the KOR System command line");
  return 0;
}
