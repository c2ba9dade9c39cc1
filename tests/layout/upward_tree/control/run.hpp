// The top layer may include every other.
#pragma once
#include "state/up_relative.hpp"
#include "reports/r.hpp"
#include "run_impl.hpp"
