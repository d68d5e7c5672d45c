#pragma once

#include <cstddef>
#include <string>

// Every line the game says to the player goes through here.
//
// The game's own progress lines ("Loading data", "Could not load ...") go to standard
// output exactly as given, flushed at once. Everything else is a fault or a notice: one
// line on standard error with the prefix "enclose: ", said once per cause in a run, with
// long paths cut in the middle so that the line stays readable.

// Writes line and a line end on standard output, flushed.
void say(const std::string& line);

// Writes "enclose: ", line and a line end on standard error, unless a line of the same
// cause was written before in this run. cause names the fault, e.g. "save scores"; an
// empty cause is the line itself.
void tell(const std::string& line, const std::string& cause = "");

// path itself when at most kLongestPathChars characters, else its start and end with
// "..." between, kLongestPathChars in all.
constexpr std::size_t kLongestPathChars = 120;
std::string shortPath(const std::string& path);
