// SPDX-License-Identifier: GPL-3.0-or-later
// The mesh reader's messages (plain C++, no Qt) in the window's language.
#pragma once

#include <QString>
#include <string>

// The fixed messages are looked up as they are; those that carry numbers
// (a count or an index past its bound) are recognised by their Hungarian
// wording and built again from the translated pattern with the same numbers.
// A message recognised by neither stays as the reader wrote it.
QString TranslatedMeshMessage(const std::string &message);
