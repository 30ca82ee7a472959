// Reader of the "3DG1" text mesh format into the Model stage of an object.
#pragma once

#include <stdexcept>
#include <string>

#include "gmp/gmptypes.h"

// Raised when a mesh file cannot be opened or read, or breaks a bound.
// what() is the message shown to the user ("File not found",
// "Invalid numeric input", or a message naming the broken bound).
class MeshError : public std::runtime_error
{
public:
    MeshError(const std::string &message, const std::string &path, int line = 0)
        : std::runtime_error(message), m_path(path), m_line(line)
    {
    }
    const std::string &Path() const { return m_path; }
    int Line() const { return m_line; } // 1-based line of the problem, 0 when none

private:
    std::string m_path;
    int m_line;
};

// Returns 1 when the file was read to its end, -2 when its first line is not
// "3DG1", -1 when the file name cannot be used at all. Open, read and bound
// errors throw MeshError. On -2, -1 or an exception the object is unchanged.
int LoadObject(TGMPObject &Obj, const std::string &FileName);
