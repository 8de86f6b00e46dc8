/*
 * Reads the /proc/self/exe link; readlink adds no terminator, so its count sets the length.
 */
#include "platform/host/program_path.h"
#include <unistd.h>
#include <climits>

std::string programPath() {
  char buffer[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (n <= 0) return std::string();
  return std::string(buffer, size_t(n));
}
