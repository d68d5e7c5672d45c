#pragma once

#include <string>

#include "rules/gamerun.h"
#include "replay/record.h"

// The record of the game run played so far, as its rules logged it, under name and made
// by gameVersion.
Record recordOf(const GameRun& run, const std::string& gameVersion, const std::string& name);

// False once the game ran past what a record holds: it cannot be kept.
bool recordable(const GameRun& run);
