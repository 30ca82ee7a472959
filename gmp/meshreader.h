// SPDX-License-Identifier: GPL-3.0-or-later
// Reader of the "3DG1" text mesh format into the Model stage of an object.
//
// The format, line by line (a line ends at CR, at CR LF or at a lone LF):
//   1          exactly "3DG1"
//   2          the vertex count N
//   3..N+2     one vertex per line: X Y Z (reals, "." decimal point)
//   N+3..end   one face per line: n a b c d (n = 4: quadrilateral a b c d,
//              any other n: triangle a b c)
// Numbers are separated by any byte <= 32; the rest of a line after its last
// number is skipped; Ctrl-Z (26) ends the file; a number still expected at the
// end of the file reads as 0.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "gmp/gmptypes.h"

// What can go wrong with a mesh file. The reader reports facts; each front
// end says them in its own words.
enum class TMeshErrorCode : std::uint8_t
{
    NotFound,        // no file of that name
    Unreadable,      // the file is there but cannot be opened or read: SystemError says why
    InvalidNumber,   // a number that does not parse, on Line
    NotMesh,         // the first line is not "3DG1"
    TooManyVertices, // the vertex count Value is above Limit (GMPMaxVertices)
    TooManyPolygons, // more face lines than Limit (GMPMaxPolygons), the first extra on Line
    BadVertexIndex,  // a corner names vertex Value; the vertices run from 0 to Limit
    NoVertices,      // a corner names vertex Value, and the file has no vertices
};
inline constexpr int MeshErrorCodeCount = 8;

// One error with its numbers.
struct TMeshFault
{
    TMeshErrorCode Code = TMeshErrorCode::NotFound;
    std::string Path;
    std::int32_t Line = 0;  // 1-based line of the problem, 0 when none
    std::int32_t Value = 0; // the vertex count or corner index at fault
    std::int32_t Limit = 0; // the bound it broke
    int SystemError = 0;    // the operating system's error number (errno) for Unreadable
};

// Raised when a mesh file cannot be opened or read, or breaks a bound.
class MeshError : public std::exception
{
public:
    explicit MeshError(TMeshFault fault) : m_fault(std::move(fault)) {}
    const TMeshFault &Fault() const { return m_fault; }
    TMeshErrorCode Code() const { return m_fault.Code; }
    const std::string &Path() const { return m_fault.Path; }
    int Line() const { return m_fault.Line; }
    // The code's name ("NotFound", ...), for logs; never shown to the user.
    const char *what() const noexcept override;

private:
    TMeshFault m_fault;
};

// The name of a code, as MeshError::what() gives it.
const char *MeshErrorCodeName(TMeshErrorCode code);

// Returns 1 when the file was read to its end, -2 when its first line is not
// "3DG1", -1 when the file name cannot be used at all (empty, or holding a NUL
// byte). Open, read and bound errors throw MeshError. On -2, -1 or an
// exception the object is unchanged.
//
// On success only X, Y, Z of the corners the faces use, VertexCount of
// polygons 0..Count-1 and Count are written; every W, the other polygon
// fields, Color, Color16, Position, World, View and the polygons from Count
// on keep their values.
int LoadObject(TGMPObject &Obj, const std::string &FileName);

// The same reading over the bytes of a whole file already in memory.
// FileName only names the file in a MeshError. Returns 1 or -2 and throws
// as LoadObject does.
int LoadObjectFromBytes(TGMPObject &Obj, std::string_view Bytes, const std::string &FileName);
