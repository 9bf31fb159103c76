// The program's entry point.
#include <cstdio>

#include "app/core/ProductInfo.h"

int main() {
  std::printf("%s %s\n", Orvo::kProductName, Orvo::kProductVersion);
  return 0;
}
