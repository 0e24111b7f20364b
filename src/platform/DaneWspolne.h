#pragma once

#include <QString>

// The folder for the program's downloaded updates, with a trailing "/". Per user (the
// writable generic data folder): a folder shared by all users would let another user
// replace a downloaded installer before it starts.
// Throws std::runtime_error("Could not determine Common Data").
QString GetCommonData();
