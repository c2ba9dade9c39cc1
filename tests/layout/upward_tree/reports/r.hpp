// Down is fine; up by angle brackets is not.
#pragma once
#include <control/run.hpp>
#include <vector>

#include "fate/f.hpp"
