// Whole runs of many simulated years. The plain build runs them; the sanitizer build, where every
// step costs several times as much, skips them (its shorter whole runs go through the same code).
#pragma once

#include <gtest/gtest.h>

#ifdef VORKA_SANITIZED
#define SKIP_LONG_RUN_IN_SANITIZER_BUILD() \
  GTEST_SKIP() << "a long whole run: run by the plain build only"
#else
#define SKIP_LONG_RUN_IN_SANITIZER_BUILD() static_cast<void>(0)
#endif
