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

#include <stdexcept>
#include <string>
#include <string_view>

#include "gmp/gmptypes.h"
#include "gmp/texts.h"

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

// The message for a file whose first line is not "3DG1": the caller that
// needs a mesh raises it as a MeshError.
inline constexpr const char *MsgNotMesh =
    QT_TRANSLATE_NOOP("TMeshReader", "A fájl nem 3DG1 hálófájl (az első sora nem „3DG1”)");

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
