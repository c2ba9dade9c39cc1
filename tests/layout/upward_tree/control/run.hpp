// The top layer may include every other.
#pragma once
#include "reports/r.hpp"
#include "run_impl.hpp"
#include "state/up_relative.hpp"
