#pragma once
// The demo world a new data file starts with: accounts for every login outcome and user type,
// about twenty projects of both types, favourites, and a pool of numbers across the three
// operators, virtual operators and several provinces and cities. sandbox/README.md lists it.
#include "Database.h"

namespace orvane::sandbox {

void seedDemoWorld(Connection& db);
// Part of it (SeedDockings.cpp): the dealers' numbers, exclusive dockings and a list of public
// dockings that fills exactly three pages.
void seedDockings(Connection& db);

} // namespace orvane::sandbox
