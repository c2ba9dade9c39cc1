// A layer above.
#pragma once
#include "reports/r.hpp"
