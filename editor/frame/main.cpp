// TIMBRIX, the JX-8P tone editor: program entry.
#include <cstdio>

int main(int, char**) {
  std::printf("TIMBRIX is being built.\n");
  return 0;
}
