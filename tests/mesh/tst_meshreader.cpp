// SPDX-License-Identifier: GPL-3.0-or-later
// The 3DG1 mesh reader: the reading rules, the results, the errors, and that
// it writes nothing but corner X, Y, Z, VertexCount and Count - and nothing
// at all when it rejects a file.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "gmp/meshreader.h"

namespace {

using Corner = std::array<float, 3>;
// One expected face: X, Y, Z of each of its corners in order, so a triangle
// has 9 numbers and a quadrilateral 12.
using Face = QList<float>;
using FaceList = QList<Face>;

Face MakeFace(std::initializer_list<Corner> corners)
{
    Face face;
    for (const Corner &c : corners)
        face << c[0] << c[1] << c[2];
    return face;
}

// An object with a recognisable byte in every position, so that a write the
// reader should not make shows up in a byte comparison. Count holds an old
// value larger than most test meshes.
std::unique_ptr<TGMPObject> MakeMarkedObject()
{
    auto obj = std::make_unique<TGMPObject>();
    auto *bytes = reinterpret_cast<unsigned char *>(obj.get());
    for (std::size_t i = 0; i < sizeof(TGMPObject); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    obj->Count = 7;
    return obj;
}

// What the object must look like after a successful load of `faces`.
std::unique_ptr<TGMPObject> ExpectedObject(const TGMPObject &before, const FaceList &faces)
{
    auto expected = std::make_unique<TGMPObject>(before);
    for (int k = 0; k < faces.size(); ++k) {
        TGMPPolygon &p = expected->Model[k];
        p.VertexCount = static_cast<std::int32_t>(faces[k].size() / 3);
        for (int j = 0; j < p.VertexCount; ++j) {
            p.Vertices[j].X = faces[k][3 * j];
            p.Vertices[j].Y = faces[k][3 * j + 1];
            p.Vertices[j].Z = faces[k][3 * j + 2];
        }
    }
    expected->Count = static_cast<std::int32_t>(faces.size());
    return expected;
}

bool SameBytes(const TGMPObject &a, const TGMPObject &b)
{
    return std::memcmp(&a, &b, sizeof(TGMPObject)) == 0;
}

// Four vertices of a 10 x 10 square, then the face lines follow.
const QByteArray SquareHead = "3DG1\r\n4\r\n0 0 0\r\n10 0 0\r\n10 10 0\r\n0 10 0\r\n";
constexpr Corner A{0, 0, 0}, B{10, 0, 0}, C{10, 10, 0}, D{0, 10, 0};

QByteArray ManyFaces(int count)
{
    QByteArray bytes = "3DG1\r\n1\r\n1 2 3\r\n";
    for (int i = 0; i < count; ++i)
        bytes += "3 0 0 0 0\r\n";
    return bytes;
}

} // namespace

class TestMeshReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;

    std::string WriteFile(const QString &name, const QByteArray &bytes)
    {
        const std::string path = FDir.filePath(name).toStdString();
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.constData(), bytes.size());
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(FDir.isValid()); }

    // The small example of the format's documentation: a quadrilateral and a
    // triangle over five vertices.
    void exampleFile()
    {
        const std::string path = WriteFile("example.kep", "3DG1\r\n5\r\n0 0 0\r\n10 0 0\r\n"
                                                          "10 10 0\r\n0 10 0\r\n5 5 -2.5\r\n"
                                                          "4 0 1 2 3\r\n3 0 1 4 0\r\n");
        auto obj = MakeMarkedObject();
        const auto expected =
            ExpectedObject(*obj, {MakeFace({A, B, C, D}), MakeFace({A, B, Corner{5, 5, -2.5f}})});
        QCOMPARE(LoadObject(*obj, path), 1);
        QCOMPARE(obj->Count, 2);
        QCOMPARE(obj->Model[0].VertexCount, 4);
        QCOMPARE(obj->Model[1].VertexCount, 3);
        QCOMPARE(obj->Model[1].Vertices[2].Z, -2.5f);
        QVERIFY(SameBytes(*obj, *expected));
    }

    // Each row is a whole file. result 0 means LoadObject must throw a
    // MeshError of code `error` (a TMeshErrorCode) for line `line`, with the
    // numbers `value` and `limit`.
    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<FaceList>("faces");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("limit");

        const FaceList quad{MakeFace({A, B, C, D})};
        const FaceList none;
        auto ok = [](const char *name, const QByteArray &bytes, const FaceList &faces) {
            QTest::newRow(name) << bytes << 1 << faces << -1 << 0 << 0 << 0;
        };
        auto rejected = [&](const char *name, const QByteArray &bytes) {
            QTest::newRow(name) << bytes << -2 << none << -1 << 0 << 0 << 0;
        };
        using Code = TMeshErrorCode;
        auto fails = [&](const char *name, const QByteArray &bytes, Code error, int line,
                         int value = 0, int limit = 0) {
            QTest::newRow(name) << bytes << 0 << none << int(error) << line << value << limit;
        };

        // Line ends: CR, CR LF and a lone LF each end a line; the same mesh
        // reads the same with any of them.
        ok("cr lf", SquareHead + "4 0 1 2 3\r\n", quad);
        ok("cr only", QByteArray(SquareHead).replace("\r\n", "\r") + "4 0 1 2 3\r", quad);
        ok("lf only", QByteArray(SquareHead).replace("\r\n", "\n") + "4 0 1 2 3\n", quad);
        ok("mixed line ends", "3DG1\n4\r0 0 0\r\n10 0 0\n10 10 0\r0 10 0\n4 0 1 2 3\r\n", quad);
        ok("lone lf ends a line", "3DG1\r2\n9 9 9\r1 2 3\r3 0 1 1 0\r",
           {MakeFace({{9, 9, 9}, {1, 2, 3}, {1, 2, 3}})});
        ok("lf cr is two line ends", "3DG1\n\r1\n\r1 2 3\n\r3 0 0 0 0\n",
           {MakeFace({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}})});
        ok("blank lines before a number", "3DG1\r\n\r\n\r\n1\r\n\r\n1 2 3\r\n3 0 0 0 0",
           {MakeFace({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}})});

        // Separators: any byte <= 32.
        const char controls[] = "4\t0\0"
                                "1\x1f"
                                "2\x0b"
                                "3";
        ok("control bytes separate", SquareHead + QByteArray(controls, sizeof controls - 1), quad);
        ok("rest of a face line skipped", SquareHead + "4 0 1 2 3 9 9 x\r\n", quad);
        ok("rest of a vertex line skipped", "3DG1\r\n1\r\n1 2 3 junk 4\r\n3 0 0 0 0\r\n",
           {MakeFace({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}})});
        ok("two-number vertex line takes Z from the next line",
           "3DG1\r\n2\r\n1 2\r\n3 4 5\r\n6 7 8\r\n3 0 1 0 0\r\n",
           {MakeFace({{1, 2, 3}, {6, 7, 8}, {1, 2, 3}})});

        // Ctrl-Z is the end of the file.
        ok("ctrl-z after the last face",
           SquareHead + "4 0 1 2 3\r\n\x1a"
                        "3 x y z\r\n",
           quad);
        ok("ctrl-z ends a number",
           SquareHead + "4 0 1 2 3\x1a"
                        "99",
           quad);
        ok("ctrl-z ends the first line",
           "3DG1\x1a"
           "garbage",
           none);

        // End of the file.
        ok("no final line end", SquareHead + "4 0 1 2 3", quad);
        ok("trailing blank line adds a triangle on vertex 0", SquareHead + "4 0 1 2 3\r\n\r\n",
           {MakeFace({A, B, C, D}), MakeFace({A, A, A})});
        ok("trailing blanks add a triangle on vertex 0", SquareHead + "4 0 1 2 3\r\n  \t",
           {MakeFace({A, B, C, D}), MakeFace({A, A, A})});
        ok("missing numbers of a face read as 0", SquareHead + "4 1 2", {MakeFace({B, C, A, A})});
        ok("missing vertices read as 0", "3DG1\r\n2\r\n1 2", none);
        ok("no vertex lines when N = 0", "3DG1\r\n0\r\n", none);
        ok("negative N reads no vertex", "3DG1\r\n-3\r\n", none);
        ok("header only", "3DG1", none);

        // Reals: "." and an optional exponent, never the locale.
        ok("exponents", "3DG1\r\n1\r\n1.5E2 -2.5e-1 +4e+1\r\n3 0 0 0 0\r\n",
           {MakeFace({{150, -0.25f, 40}, {150, -0.25f, 40}, {150, -0.25f, 40}})});
        ok("point forms", "3DG1\r\n1\r\n3. .5 -0.125\r\n3 0 0 0 0\r\n",
           {MakeFace({{3, 0.5f, -0.125f}, {3, 0.5f, -0.125f}, {3, 0.5f, -0.125f}})});
        ok("too small for a single reads as 0", "3DG1\r\n1\r\n1e-99 1e-9999 0\r\n3 0 0 0 0\r\n",
           {MakeFace({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}})});
        fails("decimal comma", "3DG1\r\n1\r\n1,5 0 0\r\n", Code::InvalidNumber, 3);
        fails("exponent without digits", "3DG1\r\n1\r\n1e 0 0\r\n", Code::InvalidNumber, 3);
        fails("lone point", "3DG1\r\n1\r\n0 . 0\r\n", Code::InvalidNumber, 3);
        fails("inf", "3DG1\r\n1\r\n0 0 inf\r\n", Code::InvalidNumber, 3);
        fails("nan", "3DG1\r\n1\r\n0 nan 0\r\n", Code::InvalidNumber, 3);
        fails("hexadecimal real", "3DG1\r\n1\r\n0x1p3 0 0\r\n", Code::InvalidNumber, 3);
        fails("too large for a single", "3DG1\r\n1\r\n1e39 0 0\r\n", Code::InvalidNumber, 3);
        fails("far too large", "3DG1\r\n1\r\n1e99999999999999999999 0 0\r\n", Code::InvalidNumber,
              3);

        // Integers: decimal with an optional sign.
        ok("signed integers", "3DG1\r\n+1\r\n1 2 3\r\n+3 -0 +0 0 -7\r\n",
           {MakeFace({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}})});
        fails("real where an integer belongs", SquareHead + "4 0 1 2 3.0\r\n", Code::InvalidNumber,
              7);
        fails("letters in a face", SquareHead + "4 0 1 2 3\r\n4 0 x 2 3\r\n", Code::InvalidNumber,
              8);
        fails("two signs", SquareHead + "4 0 1 +-2 3\r\n", Code::InvalidNumber, 7);
        fails("integer overflow", SquareHead + "4 0 1 2 99999999999\r\n", Code::InvalidNumber, 7);
        fails("bad vertex count", "3DG1\r\nfour\r\n", Code::InvalidNumber, 2);
        fails("error after faces were read", SquareHead + "4 0 1 2 3\r\n4 0 1 2 3\r\n4 ?\r\n",
              Code::InvalidNumber, 9);

        // Face kinds: n = 4 is a quadrilateral, anything else a triangle
        // whose fifth number is ignored (and so not checked).
        for (const char *n : {"3", "0", "5", "-1"})
            ok(qPrintable(QStringLiteral("triangle for n = %1").arg(n)),
               SquareHead + n + " 1 2 3 99\r\n", {MakeFace({B, C, D})});

        // Header: line 1 byte for byte.
        rejected("lower case", "3dg1\r\n0\r\n");
        rejected("trailing blank", "3DG1 \r\n0\r\n");
        rejected("leading blank", " 3DG1\r\n0\r\n");
        rejected("byte-order mark", "\xEF\xBB\xBF"
                                    "3DG1\r\n0\r\n");
        rejected("other magic", "3DG2\r\n0\r\n");
        rejected("empty file", "");

        // Bounds: the object holds 8001 polygons, the vertex table 32001
        // vertices, and every used corner must name a vertex read.
        ok("32001 vertices", "3DG1\r\n32001\r\n", none);
        fails("32002 vertices", "3DG1\r\n32002\r\n", Code::TooManyVertices, 2, 32002, 32001);
        fails("index N", SquareHead + "4 0 1 2 3\r\n3 0 4 1 0\r\n", Code::BadVertexIndex, 8, 4, 3);
        fails("negative index", SquareHead + "3 -1 1 2 0\r\n", Code::BadVertexIndex, 7, -1, 3);
        fails("fourth corner of a quadrilateral", SquareHead + "4 0 1 2 4\r\n",
              Code::BadVertexIndex, 7, 4, 3);
        fails("trailing blank line without vertices", "3DG1\r\n0\r\n\r\n", Code::NoVertices, 3);
        fails("face cut short without vertices", "3DG1\r\n0\r\n3", Code::NoVertices, 3);
        ok("8001 polygons", ManyFaces(8001),
           FaceList(8001, MakeFace({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}})));
        fails("8002 polygons", ManyFaces(8002), Code::TooManyPolygons, 8005, 0, 8001);
    }

    void readingRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QFETCH(FaceList, faces);
        QFETCH(int, error);
        QFETCH(int, line);
        QFETCH(int, value);
        QFETCH(int, limit);

        const std::string path = WriteFile("rules.kep", bytes);
        auto obj = MakeMarkedObject();
        const auto unchanged = std::make_unique<TGMPObject>(*obj);

        if (result == 0) {
            try {
                LoadObject(*obj, path);
                QFAIL("no MeshError");
            } catch (const MeshError &e) {
                QCOMPARE(int(e.Code()), error);
                QCOMPARE(e.Line(), line);
                QCOMPARE(e.Fault().Value, value);
                QCOMPARE(e.Fault().Limit, limit);
                QCOMPARE(e.Path(), path);
            }
            QVERIFY(SameBytes(*obj, *unchanged));
            return;
        }

        QCOMPARE(LoadObject(*obj, path), result);
        if (result != 1) {
            QVERIFY(SameBytes(*obj, *unchanged));
            return;
        }
        QCOMPARE(obj->Count, static_cast<std::int32_t>(faces.size()));
        const auto expected = ExpectedObject(*unchanged, faces);
        for (int k = 0; k < faces.size(); ++k) {
            const TGMPPolygon &got = obj->Model[k];
            const TGMPPolygon &want = expected->Model[k];
            QCOMPARE(got.VertexCount, want.VertexCount);
            for (int j = 0; j < want.VertexCount; ++j) {
                QCOMPARE(got.Vertices[j].X, want.Vertices[j].X);
                QCOMPARE(got.Vertices[j].Y, want.Vertices[j].Y);
                QCOMPARE(got.Vertices[j].Z, want.Vertices[j].Z);
            }
        }
        // Nothing else changed: W, the other fields, World, View, the
        // polygons from Count on.
        QVERIFY(SameBytes(*obj, *expected));
    }

    // A name that leads nowhere is not found; a file that is there but
    // cannot be read is unreadable, with the system's reason. A directory
    // cannot be read as a file by anyone, root included; a file without
    // read permission only by those who are not root.
    void fileErrors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result"); // 0: throws
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("systemError");
        const int notFound = int(TMeshErrorCode::NotFound);
        const int unreadable = int(TMeshErrorCode::Unreadable);
        QTest::newRow("missing file") << FDir.filePath("nincs.kep") << 0 << notFound << 0;
        QTest::newRow("missing folder") << FDir.filePath("nincs/Hur.kep") << 0 << notFound << 0;
        QTest::newRow("a file as a folder")
            << QString::fromStdString(WriteFile("file.kep", "3DG1\r\n0\r\n")) + "/Hur.kep" << 0
            << notFound << 0;
        QTest::newRow("directory") << FDir.path() << 0 << unreadable << EISDIR;
        const std::string locked = WriteFile("locked.kep", SquareHead + "4 0 1 2 3\r\n");
        QVERIFY(QFile::setPermissions(QString::fromStdString(locked), QFileDevice::Permissions()));
        if (std::FILE *probe = std::fopen(locked.c_str(), "rb"))
            std::fclose(probe); // root reads it all the same: the directory row stands for it
        else
            QTest::newRow("no read permission")
                << QString::fromStdString(locked) << 0 << unreadable << EACCES;
        QTest::newRow("empty name") << QString() << -1 << 0 << 0;
    }

    void fileErrors()
    {
        QFETCH(QString, name);
        QFETCH(int, result);
        QFETCH(int, code);
        QFETCH(int, systemError);
        auto obj = MakeMarkedObject();
        const auto unchanged = std::make_unique<TGMPObject>(*obj);
        const std::string path = name.toStdString();
        if (result == 0) {
            try {
                LoadObject(*obj, path);
                QFAIL("no MeshError");
            } catch (const MeshError &e) {
                QCOMPARE(int(e.Code()), code);
                QCOMPARE(e.Fault().SystemError, systemError);
                QCOMPARE(e.Path(), path);
                QCOMPARE(e.Line(), 0);
            }
        } else {
            QCOMPARE(LoadObject(*obj, path), result);
        }
        QVERIFY(SameBytes(*obj, *unchanged));
    }

    // A NUL byte would cut the name short at the operating system and open
    // another file: the name cannot be bound, result -1.
    void nameWithNulByte()
    {
        const std::string path = WriteFile("nul.kep", SquareHead + "4 0 1 2 3\r\n");
        auto obj = MakeMarkedObject();
        const auto unchanged = std::make_unique<TGMPObject>(*obj);
        QCOMPARE(LoadObject(*obj, path + std::string(1, '\0') + "x"), -1);
        QVERIFY(SameBytes(*obj, *unchanged));
    }

    // File names are UTF-8 on disk, as "Kör.kep" is.
    void utf8FileName()
    {
        const std::string path =
            WriteFile(QStringLiteral("K\u00f6r.kep"), SquareHead + "4 0 1 2 3\r\n");
        QVERIFY(path.find("K\xC3\xB6r.kep") != std::string::npos);
        auto obj = std::make_unique<TGMPObject>();
        QCOMPARE(LoadObject(*obj, path), 1);
        QCOMPARE(obj->Count, 1);
    }

    // Loading from memory reads exactly as loading the file.
    void fromBytes()
    {
        auto obj = std::make_unique<TGMPObject>();
        const QByteArray bytes = SquareHead + "4 0 1 2 3\r\n";
        QCOMPARE(
            LoadObjectFromBytes(*obj, std::string_view(bytes.constData(), bytes.size()), "memory"),
            1);
        QCOMPARE(obj->Count, 1);
        QCOMPARE(obj->Model[0].Vertices[2].Y, 10.0f);
    }
};

QTEST_APPLESS_MAIN(TestMeshReader)
#include "tst_meshreader.moc"
