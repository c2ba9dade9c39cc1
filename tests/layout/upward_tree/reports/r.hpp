// Down is fine; up by angle brackets is not.
#pragma once
#include "fate/f.hpp"
#include <control/run.hpp>
#include <vector>
