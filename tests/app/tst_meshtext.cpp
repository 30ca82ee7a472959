// SPDX-License-Identifier: GPL-3.0-or-later
// The mesh reader's errors in words: every error code, with its numbers,
// in Hungarian and in English, as the window's error box and --render say
// them.
#include <QSet>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "app/language.h"
#include "app/meshmessage.h"

namespace {

// Each row pairs a fault with its expected text in both languages. One slot checks that the table
// covers the codes; the other sends every row through MeshErrorText twice, once per language. The
// installed language outlives a single run, so each run installs its own before asking for the
// text.
struct TRow
{
    const char *Name;
    TMeshFault Fault;
    const char *Hungarian;
    const char *English;
};

// The reason a folder in a file's place cannot be read, in the system's words.
QString IsADirectory()
{
    // Asked of the system at run time, because the wording of strerror can differ between
    // platforms and locales.
    return QString::fromLocal8Bit(std::strerror(EISDIR));
}

// The value after the line number is the one quoted and the next is the limit: -1 and 2 give "-1
// (it can only be from 0 to 2)". The polygon text quotes only its limit.
const TRow Rows[] = {
    {"not found", {TMeshErrorCode::NotFound, "/m/Hur.kep"}, "File not found", "File not found"},
    {"unreadable",
     {TMeshErrorCode::Unreadable, "/m/Hur.kep", 0, 0, 0, EISDIR},
     "A fájl nem olvasható: %1",
     "The file cannot be read: %1"},
    {"invalid number",
     {TMeshErrorCode::InvalidNumber, "/m/Hur.kep", 3},
     "Invalid numeric input",
     "Invalid numeric input"},
    {"not 3DG1",
     {TMeshErrorCode::NotMesh, "/m/Hur.kep", 1},
     "A fájl nem 3DG1 hálófájl (az első sora nem „3DG1”)",
     "The file is not a 3DG1 mesh file (its first line is not “3DG1”)"},
    {"too many vertices",
     {TMeshErrorCode::TooManyVertices, "/m/Hur.kep", 2, 99999999, 32001},
     "Túl sok csúcspont a hálófájlban: 99999999 (legfeljebb 32001)",
     "Too many vertices in the mesh file: 99999999 (at most 32001)"},
    {"too many polygons",
     {TMeshErrorCode::TooManyPolygons, "/m/Hur.kep", 8005, 0, 8001},
     "Túl sok sokszög a hálófájlban (legfeljebb 8001)",
     "Too many polygons in the mesh file (at most 8001)"},
    {"bad vertex index",
     {TMeshErrorCode::BadVertexIndex, "/m/Hur.kep", 7, -1, 2},
     "Érvénytelen csúcspontindex a hálófájlban: -1 (csak 0 és 2 között lehet)",
     "Invalid vertex index in the mesh file: -1 (it can only be from 0 to 2)"},
    {"no vertices",
     {TMeshErrorCode::NoVertices, "/m/Hur.kep", 3, 0},
     "Érvénytelen csúcspontindex a hálófájlban: 0 (a fájlban nincs csúcspont)",
     "Invalid vertex index in the mesh file: 0 (the file has no vertices)"},
};

} // namespace

class TestMeshText : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, even when a failed comparison has left the test early.
    void cleanup() { InstallLanguage(TLanguage::Hungarian); }

    void everyCodeHasItsWords()
    {
        QSet<int> codes;
        for (const TRow &row : Rows)
            codes.insert(int(row.Fault.Code));
        // Relies on the codes running from 0 without gaps; a code with no row fails under its own
        // name.
        for (int code = 0; code < MeshErrorCodeCount; ++code)
            QVERIFY2(codes.contains(code), MeshErrorCodeName(TMeshErrorCode(code)));
    }

    void inBothLanguages_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("english");
        // Only the index travels as test data, so eight rows make sixteen runs.
        for (int i = 0; i < int(std::size(Rows)); ++i) {
            QTest::addRow("%s, hu", Rows[i].Name) << i << false;
            QTest::addRow("%s, en", Rows[i].Name) << i << true;
        }
    }

    void inBothLanguages()
    {
        QFETCH(int, row);
        QFETCH(bool, english);
        const TRow &r = Rows[row];
        InstallLanguage(english ? TLanguage::English : TLanguage::Hungarian);
        QString expected = QString::fromUtf8(english ? r.English : r.Hungarian);
        // Only this row's texts hold a %1; on the others arg() would find no place marker and
        // print a warning.
        if (r.Fault.Code == TMeshErrorCode::Unreadable)
            expected = expected.arg(IsADirectory());
        QCOMPARE(MeshErrorText(r.Fault), expected);
    }
};

QTEST_GUILESS_MAIN(TestMeshText)
#include "tst_meshtext.moc"
