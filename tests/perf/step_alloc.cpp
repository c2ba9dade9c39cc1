// Heap allocations of the year, day and step loops, counted through a replacement of the global
// operator new (this program only). Whole runs of the example scenario that differ in one thing
// only are compared:
// - the same two years, ending on 31 January or on 31 December of year 2: 334 more days (and all
//   their steps, monthly console lines, record reads and writes) must not allocate at all. Year 1
//   runs whole in both, so that every record format and buffer is in use before year 2 starts;
// - one year or two: a year may allocate (its weather file is opened and read whole), but only
//   a small fixed amount, far below one allocation per day.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "control/control.hpp"
#include "example_scenario.hpp"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* counted_alloc(std::size_t n, std::size_t align = 0) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
  if (n == 0) n = 1;
  void* p = nullptr;
  if (align > alignof(std::max_align_t)) {
    if (::posix_memalign(&p, align, n) != 0) p = nullptr;
  } else {
    p = std::malloc(n);
  }
  return p;
}

}  // namespace

// The replacements pair malloc with free; GCC cannot see through that when it inlines them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (void* p = counted_alloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = counted_alloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = counted_alloc(n, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = counted_alloc(n, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted_alloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted_alloc(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace vorka {
namespace {

struct Counted {
  int status = -1;
  i4 last_year = 0;  // IYEAR after the run: NYEAR + 1 once the year loop has ended normally
  long allocations = 0;
};

// One whole run of the example with the given end, counting every allocation from the State's
// creation to the closing of its units. The console goes to standard output, which is sent to
// /dev/null meanwhile, so that the run's own console path is the one measured.
Counted counted_run(int nyear, int endday, int endmon) {
  example::ScratchRun scratch("perf");
  scratch.control(nyear, endday, endmon);
  std::fflush(stdout);
  const int saved = ::dup(1);
  std::FILE* null = std::fopen("/dev/null", "w");
  ::dup2(::fileno(null), 1);

  Counted c;
  g_allocations = 0;
  g_counting = true;
  {
    auto s = std::make_unique<State>();
    s->units.set_directory(scratch.dir().string());
    c.status = run_program(*s);
    c.last_year = s->MISC.IYEAR;
  }
  g_counting = false;
  c.allocations = g_allocations;

  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  std::fclose(null);
  return c;
}

TEST(StepLoopAllocations, DaysAndStepsAllocateNothing) {
  // First uses in the process (static buffers, format cache) out of the way.
  // Both runs end after the example's application of 15 April of year 2 and before its next, so
  // that the same applications lie after their last day (each one's warning line allocates).
  counted_run(2, 31, 12);
  const Counted apr = counted_run(2, 30, 4);
  const Counted dec = counted_run(2, 31, 12);
  ASSERT_EQ(apr.status, 0);
  ASSERT_EQ(dec.status, 0);
  ASSERT_EQ(apr.last_year, 3);
  ASSERT_EQ(dec.last_year, 3);
  EXPECT_EQ(dec.allocations, apr.allocations)
      << "allocations in the 245 days from 1 May to 31 December of year 2";
}

TEST(StepLoopAllocations, AYearAllocatesAFixedSmallAmount) {
  counted_run(1, 31, 12);
  const Counted one = counted_run(1, 31, 12);
  const Counted two = counted_run(2, 31, 12);
  const Counted three = counted_run(3, 31, 12);
  ASSERT_EQ(one.last_year, 2);
  ASSERT_EQ(two.last_year, 3);
  ASSERT_EQ(three.last_year, 4);
  const long year2 = two.allocations - one.allocations;
  const long year3 = three.allocations - two.allocations;
  // Opening and reading a weather file: the unit, its names, the file's text and its record
  // index; nothing per record or per day.
  EXPECT_LT(year2, 40) << "allocations of simulated year 2";
  EXPECT_LT(year3, 40) << "allocations of simulated year 3";
  EXPECT_GE(year2, 1) << "the counter sees the opening of a weather file";
}

}  // namespace
}  // namespace vorka
