#pragma once

#include <string>

#include "replay/record.h"

// Reads the record at path without trusting it: only a plain file of at most
// recordformat::kMaxFileBytes is read (a pipe, device or folder is refused at once,
// without blocking), then decoded. False with a short reason in why otherwise.
bool readRecordFile(const std::string& path, Record* record, std::string* why);

// Writes record to path whole or not at all, readable by the owner alone, making the
// missing folders on the way (mode 0700). False with the reason in why, and whatever
// lay at path untouched, when the record breaks a rule or the file cannot be written.
bool writeRecordFile(const std::string& path, const Record& record, std::string* why);
