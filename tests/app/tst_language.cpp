// SPDX-License-Identifier: GPL-3.0-or-later
// The window's language: switched at run time from the menu, every kind of
// text follows at once (menus, panel, the control state's captions, the
// read-out, hints, help), and the choice is remembered across runs while
// a language chosen for one run only is not.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

#include "app/errorbox.h"
#include "app/foform.h"
#include "app/helpwindow.h"
#include "app/language.h"
#include "app/speedbutton.h"
#include "app/viewexporter.h"

namespace {

QString DataDir()
{
    return QDir(qEnvironmentVariable("KVELMAR_MESH_DIR")).absolutePath() + QLatin1Char('/');
}

QSettings Settings()
{
    return QSettings(QStringLiteral("Kvelmar"), QStringLiteral("Kvelmar"));
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFoForm> FForm;

    template <typename T> T *Find(const char *name)
    {
        T *found = FForm->findChild<T *>(QLatin1String(name));
        if (found == nullptr)
            qFatal("no child named %s", name);
        return found;
    }
    QString Item(const char *name) { return Find<QAction>(name)->text(); }
    QString Menu(const char *name) { return Find<QMenu>(name)->title(); }
    QString Label(const char *name) { return Find<QLabel>(name)->text(); }
    QString Hint(const char *name) { return Find<TSpeedButton>(name)->Hint(); }
    void Choose(const char *item)
    {
        Find<QAction>(item)->trigger();
        QCoreApplication::processEvents(); // Qt posts the LanguageChange events
    }

    // The column headers of the save dialog as the window opens it, read
    // while it is shown; the dialog is then closed without a name.
    QStringList SaveDialogColumns()
    {
        QStringList columns;
        QTimer::singleShot(0, FForm.get(), [&columns] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            if (auto *details = dialog->findChild<QTreeView *>()) {
                for (int column = 0; column < details->model()->columnCount(); ++column)
                    columns << details->model()->headerData(column, Qt::Horizontal).toString();
            }
            dialog->reject();
        });
        const QString chosen = TViewExporter::AskWithDialog(
            FForm.get(), {QStringLiteral("Kép mentése"), QStringLiteral("PNG (*.png)"),
                          QStringLiteral("png"), QDir::temp().filePath("kvelmar.png")});
        if (!chosen.isEmpty())
            qWarning("the dialog returned %s", qPrintable(chosen));
        return columns;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        Settings().clear();
        InstallLanguage(TLanguage::Hungarian);
        FForm = std::make_unique<TFoForm>(DataDir());
    }
    void cleanup()
    {
        FForm.reset();
        InstallLanguage(TLanguage::Hungarian);
        Settings().clear();
    }

    void hungarianByDefault();
    void switchesAtRunTime_data();
    void switchesAtRunTime();
    void stateTextsFollow();
    void choiceIsRemembered();
    void oneRunChoiceIsNotStored();
    void textsFitTheirRoom_data();
    void textsFitTheirRoom();
    void helpFollowsTheLanguage();
    void meshErrorsInEnglish_data();
    void meshErrorsInEnglish();
    void qtTextsFollowTheLanguage();
    void qtTranslationMissing();
};

void TestLanguage::hungarianByDefault()
{
    QCOMPARE(StoredLanguage(), TLanguage::Hungarian);
    QCOMPARE(Item("Hur"), QString::fromUtf8("Húr"));
    QVERIFY(Find<QAction>("Magyar")->isChecked());
    QVERIFY(!Find<QAction>("English")->isChecked());
    // An unknown value in the settings is no language: Hungarian.
    Settings().setValue("language", "de");
    QCOMPARE(StoredLanguage(), TLanguage::Hungarian);
}

// A sample from each part of the window, in English and back in Hungarian.
void TestLanguage::switchesAtRunTime_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("hungarian");
    auto row = [](const char *kind, const char *name, const char *en, const char *hu) {
        QTest::addRow("%s %s", kind, name) << kind << name << en << QString::fromUtf8(hu);
    };
    row("menu", "Nezet", "&View", "&Nézet");
    row("menu", "Szimulacio", "&Simulation", "S&zimuláció");
    row("menu", "Nyelv", "Language", "Nyelv");
    row("item", "Kitoltottdrotvaz", "Filled wireframe", "Kitöltött drótváz");
    row("item", "LeptetesElore", "Step forward", "Léptetés előre");
    row("item", "Tartalom", "Contents", "Tartalom");
    row("item", "Start", "Start", "Start");
    row("item", "PontosModusok", "Exact modes", "Pontos módusok");
    row("item", "Magyar", "Magyar", "Magyar"); // each language's own name
    row("item", "English", "English", "English");
    row("label", "MeretText", "Size:", "Méret:");
    row("label", "NodeText", "Number of nodes:", "Csomópontok száma:");
    row("label", "FuggText", "Vertical:", "Függőlegesen:");
    row("label", "AtmeroText", "Nodal diameters:", "Csomóátmérők száma:");
    row("hint", "TeglaGomb", "Choose the square membrane", "Négyzet alakú membrán kiválasztása");
    row("hint", "StartGomb", "Start", "Start");
}

void TestLanguage::switchesAtRunTime()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, english);
    QFETCH(QString, hungarian);
    const QByteArray n = name.toLatin1();
    auto text = [&] {
        if (kind == "menu")
            return Menu(n);
        if (kind == "item")
            return Item(n);
        if (kind == "label")
            return Label(n);
        return Hint(n);
    };
    QCOMPARE(text(), hungarian);
    Choose("English");
    QCOMPARE(CurrentLanguage(), TLanguage::English);
    QVERIFY(Find<QAction>("English")->isChecked());
    QCOMPARE(text(), english);
    Choose("Magyar");
    QCOMPARE(CurrentLanguage(), TLanguage::Hungarian);
    QCOMPARE(text(), hungarian);
}

// The captions the simulation names (Start/Pause, the node text) and the
// read-out's label follow both the language and later state changes; the
// read-out's number stays as it was.
void TestLanguage::stateTextsFollow()
{
    const QString number = Label("LambdaCimke").section(':', 1);
    Choose("English");
    QCOMPARE(Label("LambdaCimke"), "Wavelength:" + number);
    Find<QAction>("Start")->trigger();
    QCOMPARE(Item("Start"), QString("Pause"));
    QCOMPARE(Hint("StartGomb"), QString("Pause"));
    Find<QAction>("Kor")->trigger();
    QCOMPARE(Label("NodeText"), QString("Nodal circles:"));
    Find<QSpinBox>("NodeSpin")->setValue(2);
    QVERIFY2(Label("LambdaCimke").startsWith("Wavelength:"), qPrintable(Label("LambdaCimke")));
    const QString english = Label("LambdaCimke").section(':', 1);

    Choose("Magyar");
    QCOMPARE(Item("Start"), QString::fromUtf8("Szünet"));
    QCOMPARE(Hint("StartGomb"), QString::fromUtf8("Szünet"));
    QCOMPARE(Label("NodeText"), QString::fromUtf8("Csomókörök száma:"));
    QCOMPARE(Label("LambdaCimke"), QString::fromUtf8("Hullámhossz:") + english);
    Find<QAction>("Start")->trigger();
    QCOMPARE(Item("Start"), QString("Start"));

    // The ratio's line keeps its number and the time rule's slowing (the
    // string's N = 8 at nine times the fundamental's rate: (pi / 4) / 0.9).
    Find<QAction>("PontosModusok")->trigger();
    Find<QAction>("Hur")->trigger();
    Find<QSpinBox>("NodeSpin")->setValue(8);
    QCOMPARE(Label("FrekvenciaCimke"), QString::fromUtf8("f / f₁ = 9.000  × 0.87"));
    Choose("English");
    QCOMPARE(Label("FrekvenciaCimke"), QString::fromUtf8("f / f₁ = 9.000  × 0.87"));
}

void TestLanguage::choiceIsRemembered()
{
    Choose("English");
    QCOMPARE(Settings().value("language").toString(), QString("en"));
    QCOMPARE(StoredLanguage(), TLanguage::English);
    // The next run: main installs the stored language before the window.
    FForm.reset();
    InstallLanguage(StoredLanguage());
    FForm = std::make_unique<TFoForm>(DataDir());
    QCOMPARE(Item("Hur"), QString("String"));
    QVERIFY(Find<QAction>("English")->isChecked());
    Choose("Magyar");
    QCOMPARE(StoredLanguage(), TLanguage::Hungarian);
}

// --lang installs a language for the run without storing it.
void TestLanguage::oneRunChoiceIsNotStored()
{
    Choose("English");
    InstallLanguage(*LanguageFromCode("hu"));
    QCoreApplication::processEvents();
    QCOMPARE(Item("Hur"), QString::fromUtf8("Húr"));
    QVERIFY(Find<QAction>("Magyar")->isChecked());
    QCOMPARE(StoredLanguage(), TLanguage::English);
}

// No text runs past its room, in either language and for every object: up
// to the next control on its line or the panel's visible edge (the panel's
// last column is never seen); and each label is wide enough for its whole
// text in the font it has (condensed where the room asks), so no letter is
// cut at either end.
void TestLanguage::textsFitTheirRoom_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("hu") << QStringLiteral("Magyar");
    QTest::newRow("en") << QStringLiteral("English");
}

void TestLanguage::textsFitTheirRoom()
{
    QFETCH(QString, language);
    Choose(language.toLatin1().constData());
    const QWidget *panel = Find<QWidget>("Panel1");
    const int visibleRight = panel->width() - 2;
    const std::pair<const char *, int> rooms[] = {
        {"MeretText", Find<QWidget>("MeretEdit")->x() - 1},
        {"MeretUnitLabel", visibleRight},
        {"NodeText", Find<QWidget>("NodeSpin")->x() - 1},
        {"NodeLineText", visibleRight},
        {"VisszText", Find<QWidget>("FuggText")->x() - 1},
        {"FuggText", visibleRight},
        {"LambdaCimke", visibleRight},
        {"AtmeroText", Find<QWidget>("AtmeroSpin")->x() - 1},
        {"FrekvenciaCimke", visibleRight},
    };
    for (const bool exact : {false, true}) {
        if (exact)
            Find<QAction>("PontosModusok")->trigger();
        const QString modes = exact ? QStringLiteral("exact") : QStringLiteral("classic");
        for (const char *object : {"Hur", "Kor", "Teglalap"}) {
            Find<QAction>(object)->trigger();
            for (const auto &[name, right] : rooms) {
                const QLabel *label = Find<QLabel>(name);
                const QString where =
                    QString("%1 %2 %3 \"%4\"")
                        .arg(modes, QLatin1String(object), QLatin1String(name), label->text());
                QVERIFY2(label->x() >= 0 && label->geometry().right() <= right,
                         qPrintable(QString("%1 runs from %2 to %3, its room to %4")
                                        .arg(where)
                                        .arg(label->x())
                                        .arg(label->geometry().right())
                                        .arg(right)));
                const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
                QVERIFY2(label->sizeHint().width() <= label->width() &&
                             textWidth <= label->contentsRect().width(),
                         qPrintable(QString("%1 needs %2 (text %3), has %4")
                                        .arg(where)
                                        .arg(label->sizeHint().width())
                                        .arg(textWidth)
                                        .arg(label->contentsRect().width())));
            }
        }
    }
}

// "Contents" opens the help of the language in force, and an open help
// window turns to the other language's file when the language changes.
void TestLanguage::helpFollowsTheLanguage()
{
    Find<QAction>("Tartalom")->trigger();
    auto *help = FForm->findChild<THelpWindow *>();
    QVERIFY(help != nullptr);
    QVERIFY(help->Problem().isEmpty());
    QVERIFY(help->toPlainText().contains(QString::fromUtf8("A három test")));
    QVERIFY(help->toPlainText().contains(QString::fromUtf8("Módusok keverése")));
    QCOMPARE(help->windowTitle(), QString::fromUtf8("Kvelmar – Súgó"));
    Choose("English");
    QVERIFY2(help->Problem().isEmpty(), qPrintable(help->Problem()));
    QVERIFY(help->toPlainText().contains("The three bodies"));
    QVERIFY(help->toPlainText().contains("Classic and exact modes"));
    QVERIFY(help->toPlainText().contains("Nodal diameters"));
    QVERIFY(help->toPlainText().contains("Mixing modes"));
    QCOMPARE(help->windowTitle(), QString::fromUtf8("Kvelmar – Help"));
    help->close();
    Find<QAction>("Tartalom")->trigger();
    QVERIFY(help->toPlainText().contains("The three bodies"));
}

// The mesh reader's messages, fixed ones and those built with numbers, in
// English; the Hungarian wording of a numbered one is as the reader wrote it.
void TestLanguage::meshErrorsInEnglish_data()
{
    QTest::addColumn<QByteArray>("contents"); // of Tegla.kep; empty: no file
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("hungarian");
    QTest::newRow("missing") << QByteArray() << "File not found"
                             << "File not found";
    QTest::newRow("not 3DG1") << QByteArray("3DG2\n0\n")
                              << QString::fromUtf8("The file is not a 3DG1 mesh file (its first "
                                                   "line is not “3DG1”)")
                              << QString::fromUtf8("A fájl nem 3DG1 hálófájl (az első sora nem "
                                                   "„3DG1”)");
    QTest::newRow("bad number") << QByteArray("3DG1\n1\n0 x 0\n") << "Invalid numeric input"
                                << "Invalid numeric input";
    QTest::newRow("vertex count") << QByteArray("3DG1\n99999999\n")
                                  << "Too many vertices in the mesh file: 99999999 (at most "
                                  << QString::fromUtf8(
                                         "Túl sok csúcspont a hálófájlban: 99999999 (legfeljebb ");
    QTest::newRow("vertex index")
        << QByteArray("3DG1\n3\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7 0\n")
        << "Invalid vertex index in the mesh file: 7 (it can only be from 0 to 2)"
        << QString::fromUtf8("Érvénytelen csúcspontindex a hálófájlban: 7 (csak 0 és 2 között "
                             "lehet)");
    QTest::newRow("no vertices")
        << QByteArray("3DG1\n0\n3 0 1 2 0\n")
        << "Invalid vertex index in the mesh file: 0 (the file has no vertices)"
        << QString::fromUtf8("Érvénytelen csúcspontindex a hálófájlban: 0 (a fájlban nincs "
                             "csúcspont)");
}

void TestLanguage::meshErrorsInEnglish()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, english);
    QFETCH(QString, hungarian);
    QTemporaryDir data;
    for (const QString &name : {QStringLiteral("Hur.kep"), QString::fromUtf8("Kör.kep")})
        QVERIFY(QFile::copy(DataDir() + name, data.filePath(name)));
    if (!contents.isEmpty()) {
        QFile file(data.filePath("Tegla.kep"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QStringList messages;
    SetErrorReporter(
        [&](QWidget *, const QString &message, const QString &) { messages << message; });
    for (TLanguage language : {TLanguage::English, TLanguage::Hungarian}) {
        messages.clear();
        FForm.reset();
        InstallLanguage(language);
        FForm = std::make_unique<TFoForm>(data.path() + QLatin1Char('/'));
        const QString expected = language == TLanguage::English ? english : hungarian;
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(expected), qPrintable(messages[0]));
    }
    SetErrorReporter(nullptr);
}

namespace {

const QStringList EnglishColumns = {"Name", "Size", "Type", "Date Modified"};
const QStringList HungarianColumns = {QString::fromUtf8("Név"), QString::fromUtf8("Méret"),
                                      QString::fromUtf8("Típus"),
                                      QString::fromUtf8("Módosítás dátuma")};

} // namespace

// Qt's own texts, such as the save dialog's columns, are Hungarian in the
// Hungarian window, from Qt's translation, and switch with the language.
void TestLanguage::qtTextsFollowTheLanguage()
{
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QVERIFY2(QFile::exists(qtFolder + "/qtbase_hu.qm"),
             qPrintable(qtFolder + "/qtbase_hu.qm is missing: Debian's qt6-translations-l10n "
                                   "(tools/deps.sh installs it)"));
    QCOMPARE(SaveDialogColumns(), HungarianColumns);
    Choose("English");
    QCOMPARE(SaveDialogColumns(), EnglishColumns);
    QCOMPARE(Item("Hur"), QString("String"));
    Choose("Magyar");
    QCOMPARE(SaveDialogColumns(), HungarianColumns);
    QCOMPARE(Item("Hur"), QString::fromUtf8("Húr"));
}

// Without Qt's translation the window starts all the same, in Hungarian,
// with Qt's texts in English; the language still switches both ways.
void TestLanguage::qtTranslationMissing()
{
    const QTemporaryDir empty;
    FForm.reset();
    SetQtTranslationsFolder(empty.path());
    InstallLanguage(TLanguage::Hungarian);
    FForm = std::make_unique<TFoForm>(DataDir());
    FForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    QCOMPARE(CurrentLanguage(), TLanguage::Hungarian);
    QCOMPARE(Item("Hur"), QString::fromUtf8("Húr"));
    QCOMPARE(Label("NodeText"), QString::fromUtf8("Csomópontok száma:"));
    QCOMPARE(SaveDialogColumns(), EnglishColumns);
    Choose("English");
    QCOMPARE(Item("Hur"), QString("String"));
    Choose("Magyar");
    QCOMPARE(Item("Hur"), QString::fromUtf8("Húr"));
    QCOMPARE(SaveDialogColumns(), EnglishColumns);

    FForm.reset();
    SetQtTranslationsFolder(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
