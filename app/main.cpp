// SPDX-License-Identifier: GPL-3.0-or-later
// Kvelmar: standing waves on a string and on two membranes, in 3D.
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

#include "app/cmdline.h"
#include "app/datadir.h"
#include "app/foform.h"
#include "app/glyphs.h"
#include "app/language.h"
#include "app/modesetting.h"
#include "app/renderjob.h"

namespace {

// The language --lang chooses for this run only; otherwise the menu's last
// choice.
void InstallChosenLanguage(const TCommandLine &options)
{
    InstallLanguage(options.Language.isEmpty() ? StoredLanguage()
                                               : *LanguageFromCode(options.Language));
}

// --render: no window and no widget, Qt's image writers only; no display
// either, unless a platform was asked for.
int Render(char *program, const TCommandLine &options)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    char *qtArgv[] = {program, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    InstallChosenLanguage(options);
    return RenderToFile(options,
                        FindDataDir(options.DataDir, QCoreApplication::applicationDirPath()));
}

// --describe and --sound: no window, no picture; Qt Core for the language
// of the messages (the mesh files', the sound file's).
int WithoutPicture(char *program, const TCommandLine &options,
                   int (*job)(const TCommandLine &, const QString &))
{
    int qtArgc = 1;
    char *qtArgv[] = {program, nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    InstallChosenLanguage(options);
    return job(options, FindDataDir(options.DataDir, QCoreApplication::applicationDirPath()));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Kvelmar"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KVELMAR_VERSION));

    // Kvelmar reads its own options only; Qt's are taken from its
    // environment variables (QT_QPA_PLATFORM and so on).
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    TCommandLine options;
    QString message;
    switch (ParseCommandLine(arguments, options, message)) {
    case TParseResult::ShowHelp:
    case TParseResult::ShowVersion:
        std::printf("%s\n", qPrintable(message));
        return 0;
    case TParseResult::Error:
        std::fprintf(stderr, "kvelmar: %s\nTry 'kvelmar --help' for the options.\n",
                     qPrintable(message));
        return 2;
    case TParseResult::Run:
        break;
    }

    if (options.Rendering()) {
        return Render(argv[0], options);
    }
    if (options.Describe) {
        return WithoutPicture(argv[0], options, PrintSceneFacts);
    }
    if (options.Sounding()) {
        return WithoutPicture(argv[0], options, WriteSoundFile);
    }
    // Without a display Qt would abort with a message about its plugins;
    // say what is wrong and what works instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "kvelmar: no display to open the window on (DISPLAY is not set).\n"
                             "Use --render FILE.png to draw a picture without a window.\n");
        return 1;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Kvelmar"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(MakeProgramIcon())));

    InstallChosenLanguage(options);

    const QString dataDir = FindDataDir(options.DataDir, QCoreApplication::applicationDirPath());
    TFoForm FoForm(dataDir);
    FoForm.SetFrameRate(options.Fps);
    // The modes --modes chooses for this run, or the menu's last choice.
    FoForm.StartInModes(options.Modes.value_or(StoredModes()));
    if (options.StartHasBlow)
        FoForm.StartWithBlow(options.StartObject, options.StartBlow, options.StartDamping);
    else if (!options.StartMix.Empty())
        FoForm.StartWithMix(options.StartObject, options.StartMix);
    FoForm.show();
    FoForm.activateWindow(); // also where no window manager hands out the focus
    return app.exec();
}
