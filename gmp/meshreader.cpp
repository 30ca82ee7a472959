// SPDX-License-Identifier: GPL-3.0-or-later
#include "gmp/meshreader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gmp/realtext.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char CtrlZ = '\x1a';

bool IsSeparator(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Walks over the bytes of a 3DG1 file the way the format reads them: whole
// lines that end at CR, CR LF or a lone LF, and numbers separated by bytes
// <= 32. Ctrl-Z is the end of the file, so the text is cut there once, up
// front.
class TMeshText
{
public:
    TMeshText(std::string_view bytes, const std::string &fileName)
        : FText(bytes.substr(0, bytes.find(CtrlZ))), FFileName(fileName)
    {
    }

    bool AtEnd() const { return FPos >= FText.size(); }

    // Line of the most recent number, for error messages.
    int TokenLine() const { return FTokenLine; }

    // The rest of the current line, without its line end; moves to the start
    // of the next line.
    std::string_view ReadLine()
    {
        const std::size_t start = FPos;
        while (!AtEnd() && !IsLineEnd(FText[FPos]))
            ++FPos;
        const std::string_view line = FText.substr(start, FPos - start);
        PassLineEnd();
        return line;
    }

    void SkipLine() { ReadLine(); }

    // Next number as a 32-bit integer; 0 when the file ends first.
    std::int32_t ReadInteger()
    {
        std::string_view text = NextToken();
        if (text.empty())
            return 0;
        // from_chars takes a minus but no plus; the plus must still be
        // followed by a digit so that "+-5" stays invalid.
        if (text[0] == '+' && text.size() > 1 && IsDigit(text[1]))
            text.remove_prefix(1);
        std::int32_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size())
            ThrowInvalidNumber();
        return value;
    }

    // Next number as a single-precision real; 0 when the file ends first.
    float ReadReal()
    {
        std::string_view text = NextToken();
        if (text.empty())
            return 0.0f;
        if (!IsRealText(text))
            ThrowInvalidNumber();
        const bool negative = text[0] == '-';
        if (text[0] == '+')
            text.remove_prefix(1);
        float value = 0.0f;
        const auto [end, ec] = RealFromChars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc::result_out_of_range) {
            // Too small for a single reads as zero; too large is no number
            // the mesh can use.
            if (DecimalOrder(text) > 0)
                ThrowInvalidNumber();
            return negative ? -0.0f : 0.0f;
        }
        if (ec != std::errc() || end != text.data() + text.size())
            ThrowInvalidNumber();
        return value;
    }

    [[noreturn]] void ThrowInvalidNumber() const
    {
        throw MeshError({TMeshErrorCode::InvalidNumber, FFileName, FTokenLine});
    }

private:
    static bool IsLineEnd(char c) { return c == CR || c == LF; }

    // A CR, or an LF that no CR comes right before: each starts a new line,
    // so CR LF counts once. Linux editors and other programs write LF alone.
    bool StartsLineEnd(std::size_t pos) const
    {
        return FText[pos] == CR || (FText[pos] == LF && (pos == 0 || FText[pos - 1] != CR));
    }

    // Passes the line end of the current line: CR, CR LF or LF.
    void PassLineEnd()
    {
        if (AtEnd())
            return;
        const bool cr = FText[FPos] == CR;
        ++FPos;
        ++FLine;
        if (cr && !AtEnd() && FText[FPos] == LF)
            ++FPos;
    }

    // Skips separators, line ends included, and returns the bytes up to the
    // next separator; empty at the end of the file. A number that the end of
    // the file cuts off belongs to the line where the search began.
    std::string_view NextToken()
    {
        const int searchLine = FLine;
        while (!AtEnd() && IsSeparator(FText[FPos])) {
            if (StartsLineEnd(FPos))
                ++FLine;
            ++FPos;
        }
        FTokenLine = AtEnd() ? searchLine : FLine;
        const std::size_t start = FPos;
        while (!AtEnd() && !IsSeparator(FText[FPos]))
            ++FPos;
        return FText.substr(start, FPos - start);
    }

    static std::size_t SkipDigits(std::string_view text, std::size_t &i)
    {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        return i - start;
    }

    // [+|-] digits [. digits] [(E|e) [+|-] digits], with at least one digit
    // in the mantissa. Rejects what from_chars would also take but the
    // format does not know: "inf", "nan", hexadecimal.
    static bool IsRealText(std::string_view text)
    {
        std::size_t i = 0;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t digits = SkipDigits(text, i);
        if (i < text.size() && text[i] == '.') {
            ++i;
            digits += SkipDigits(text, i);
        }
        if (digits == 0)
            return false;
        if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
            ++i;
            if (i < text.size() && (text[i] == '+' || text[i] == '-'))
                ++i;
            if (SkipDigits(text, i) == 0)
                return false;
        }
        return i == text.size();
    }

    // Decimal order of magnitude k of a well-formed real (its first
    // significant digit stands for 10^k). Only used to tell an overflow from
    // an underflow; the exponent saturates so that it cannot overflow itself.
    static long long DecimalOrder(std::string_view text)
    {
        std::size_t i = 0;
        if (text[i] == '+' || text[i] == '-')
            ++i;
        long long order = 0;
        bool significant = false;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            if (significant)
                ++order;
            else if (text[i] != '0')
                significant = true;
        }
        if (i < text.size() && text[i] == '.') {
            for (++i; i < text.size() && IsDigit(text[i]); ++i) {
                if (!significant) {
                    --order;
                    significant = text[i] != '0';
                }
            }
        }
        long long exponent = 0;
        if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
            ++i;
            const bool negative = text[i] == '-';
            if (text[i] == '+' || text[i] == '-')
                ++i;
            for (; i < text.size(); ++i)
                exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
            if (negative)
                exponent = -exponent;
        }
        return order + exponent;
    }

    std::string_view FText;
    const std::string &FFileName;
    std::size_t FPos = 0;
    int FLine = 1;
    int FTokenLine = 1;
};

struct TMeshVertex
{
    float X, Y, Z;
};

struct TMeshFace
{
    std::int32_t VertexCount;
    std::int32_t Corners[4];
};

// Reads the vertex table: N, then N vertex lines. Refuses a count the table
// of GMPMaxVertices entries cannot hold before reading any vertex.
std::vector<TMeshVertex> ReadVertices(TMeshText &text, const std::string &fileName)
{
    const std::int32_t count = text.ReadInteger();
    text.SkipLine();
    if (count > GMPMaxVertices)
        throw MeshError(
            {TMeshErrorCode::TooManyVertices, fileName, text.TokenLine(), count, GMPMaxVertices});
    std::vector<TMeshVertex> vertices(count > 0 ? count : 0);
    for (TMeshVertex &v : vertices) {
        v.X = text.ReadReal();
        v.Y = text.ReadReal();
        v.Z = text.ReadReal();
        text.SkipLine();
    }
    return vertices;
}

void CheckCorner(std::int32_t index, std::size_t vertexCount, int line, const std::string &fileName)
{
    if (index >= 0 && static_cast<std::size_t>(index) < vertexCount)
        return;
    if (vertexCount == 0)
        throw MeshError({TMeshErrorCode::NoVertices, fileName, line, index});
    throw MeshError({TMeshErrorCode::BadVertexIndex, fileName, line, index,
                     static_cast<std::int32_t>(vertexCount - 1)});
}

// Reads face lines to the end of the file. Every corner a face uses must name
// a vertex that was read; the ignored fifth number of a triangle is not checked.
std::vector<TMeshFace> ReadFaces(TMeshText &text, std::size_t vertexCount,
                                 const std::string &fileName)
{
    std::vector<TMeshFace> faces;
    while (!text.AtEnd()) {
        TMeshFace face{};
        const std::int32_t kind = text.ReadInteger();
        const int line = text.TokenLine();
        if (faces.size() == static_cast<std::size_t>(GMPMaxPolygons))
            throw MeshError({TMeshErrorCode::TooManyPolygons, fileName, line, 0, GMPMaxPolygons});
        for (std::int32_t &corner : face.Corners)
            corner = text.ReadInteger();
        text.SkipLine();
        face.VertexCount = kind == 4 ? 4 : 3;
        for (int j = 0; j < face.VertexCount; ++j)
            CheckCorner(face.Corners[j], vertexCount, line, fileName);
        faces.push_back(face);
    }
    return faces;
}

// Writes a fully read mesh into the object: X, Y, Z of the used corners,
// VertexCount and Count, nothing else.
void CommitFaces(TGMPObject &Obj, const std::vector<TMeshVertex> &vertices,
                 const std::vector<TMeshFace> &faces)
{
    for (std::size_t k = 0; k < faces.size(); ++k) {
        TGMPPolygon &polygon = Obj.Model[k];
        for (int j = 0; j < faces[k].VertexCount; ++j) {
            const TMeshVertex &v = vertices[faces[k].Corners[j]];
            polygon.Vertices[j].X = v.X;
            polygon.Vertices[j].Y = v.Y;
            polygon.Vertices[j].Z = v.Z;
        }
        polygon.VertexCount = faces[k].VertexCount;
    }
    Obj.Count = static_cast<std::int32_t>(faces.size());
}

struct TFileCloser
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// A file that cannot be opened: not found when the name leads nowhere,
// unreadable (with the system's reason) when something is there.
MeshError OpenError(const std::string &fileName, int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return MeshError({TMeshErrorCode::NotFound, fileName});
    return MeshError({TMeshErrorCode::Unreadable, fileName, 0, 0, 0, error});
}

// The whole file as bytes. A directory opens on Linux but cannot be read as
// a file: unreadable, "Is a directory".
std::string ReadWholeFile(const std::string &fileName)
{
    errno = 0;
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file)
        throw OpenError(fileName, errno);
    std::string bytes;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.append(chunk, got);
    if (std::ferror(file.get()))
        throw MeshError({TMeshErrorCode::Unreadable, fileName, 0, 0, 0, errno != 0 ? errno : EIO});
    return bytes;
}

} // namespace

const char *MeshErrorCodeName(TMeshErrorCode code)
{
    switch (code) {
    case TMeshErrorCode::NotFound:
        return "NotFound";
    case TMeshErrorCode::Unreadable:
        return "Unreadable";
    case TMeshErrorCode::InvalidNumber:
        return "InvalidNumber";
    case TMeshErrorCode::NotMesh:
        return "NotMesh";
    case TMeshErrorCode::TooManyVertices:
        return "TooManyVertices";
    case TMeshErrorCode::TooManyPolygons:
        return "TooManyPolygons";
    case TMeshErrorCode::BadVertexIndex:
        return "BadVertexIndex";
    case TMeshErrorCode::NoVertices:
        return "NoVertices";
    }
    return "MeshError";
}

const char *MeshError::what() const noexcept
{
    return MeshErrorCodeName(m_fault.Code);
}

int LoadObjectFromBytes(TGMPObject &Obj, std::string_view Bytes, const std::string &FileName)
{
    TMeshText text(Bytes, FileName);
    if (text.ReadLine() != "3DG1")
        return -2;
    // Everything is read into scratch tables first, so that an error anywhere
    // in the file leaves the object exactly as it was.
    const std::vector<TMeshVertex> vertices = ReadVertices(text, FileName);
    const std::vector<TMeshFace> faces = ReadFaces(text, vertices.size(), FileName);
    CommitFaces(Obj, vertices, faces);
    return 1;
}

int LoadObject(TGMPObject &Obj, const std::string &FileName)
{
    // "Binding" a name to a file fails only for names the operating system
    // cannot be handed at all: the empty name and one with a NUL byte in it
    // (the C string would silently end there and name another file).
    // Everything else is tried, and a failure to open it is an error.
    if (FileName.empty() || FileName.find('\0') != std::string::npos)
        return -1;
    return LoadObjectFromBytes(Obj, ReadWholeFile(FileName), FileName);
}
