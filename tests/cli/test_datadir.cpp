// SPDX-License-Identifier: GPL-3.0-or-later
// The data-directory lookup in the build and the installed layouts.
#include <QtTest>

#include "app/datadir.h"
#include "wave/wave.h"

namespace {

// Creates the parent folders first, since QFile::open does not make them. The content is the
// smallest mesh text: the 3DG1 line and a vertex count of 0.
void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // On failure QVERIFY returns from Touch alone: the test is marked failed, but its caller runs
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("3DG1\r\n0\r\n");
}

void PutMeshes(const QString &dir)
{
    for (const char *name : {StringMeshFile, CircleMeshFile, SquareMeshFile}) {
        Touch(dir + "/" + QString::fromUtf8(name));
    }
}

} // namespace

class TestDataDir : public QObject
{
    Q_OBJECT
private slots:
    void requestedWins();
    void buildLayout();
    void installedLayout();
    void incompleteBuildDirFallsBackToInstalled();
    void nothingFoundNamesProgramDir();
};

void TestDataDir::requestedWins()
{
    QTemporaryDir root;
    PutMeshes(root.path() + "/bin");
    // The requested folder is never created, yet it wins over a bin that holds all three meshes;
    // the result gains a closing slash.
    QCOMPARE(FindDataDir(root.path() + "/elsewhere", root.path() + "/bin"),
             root.path() + "/elsewhere/");
}

void TestDataDir::buildLayout()
{
    QTemporaryDir root;
    PutMeshes(root.path() + "/bin");
    QVERIFY(HoldsMeshFiles(root.path() + "/bin"));
    QCOMPARE(FindDataDir(QString(), root.path() + "/bin"), root.path() + "/bin/");
}

void TestDataDir::installedLayout()
{
    QTemporaryDir root;
    // bin exists but stays empty, so the lookup has to go on to ../share/kvelmar.
    QDir().mkpath(root.path() + "/bin");
    PutMeshes(root.path() + "/share/kvelmar");
    QCOMPARE(FindDataDir(QString(), root.path() + "/bin"), root.path() + "/share/kvelmar/");
}

void TestDataDir::incompleteBuildDirFallsBackToInstalled()
{
    QTemporaryDir root;
    // One mesh of the three is not enough for bin to count as a data directory.
    Touch(root.path() + "/bin/" + QString::fromUtf8(StringMeshFile));
    QVERIFY(!HoldsMeshFiles(root.path() + "/bin"));
    PutMeshes(root.path() + "/share/kvelmar");
    QCOMPARE(FindDataDir(QString(), root.path() + "/bin"), root.path() + "/share/kvelmar/");
}

void TestDataDir::nothingFoundNamesProgramDir()
{
    QTemporaryDir root;
    QDir().mkpath(root.path() + "/bin");
    // A mesh file in the working directory is never picked up.
    const QString saved = QDir::currentPath();
    PutMeshes(root.path() + "/cwd");
    QDir::setCurrent(root.path() + "/cwd");
    const QString found = FindDataDir(QString(), root.path() + "/bin");
    // The working directory belongs to the whole process, so it is restored before QCOMPARE, which
    // returns from the test on a mismatch.
    QDir::setCurrent(saved);
    QCOMPARE(found, root.path() + "/bin/");
}

QTEST_GUILESS_MAIN(TestDataDir)
#include "test_datadir.moc"
