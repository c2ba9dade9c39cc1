// Down is fine; a header that does not exist is not.
#pragma once
#include "input/sibling.hpp"
#include "pending.hpp"
#include "water/w.hpp"
