#include "autotracking/FrontmostApplication.h"

FrontmostApplicationProvider::~FrontmostApplicationProvider() = default;
