// The console program: no arguments; reads its fixed-name files in the working directory.
#include <memory>

#include "control/control.hpp"

int main() {
  auto s = std::make_unique<vorka::State>();
  return vorka::run_program(*s);
}
