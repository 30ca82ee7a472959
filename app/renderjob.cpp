#include "app/renderjob.h"

#include <QAction>
#include <QSpinBox>
#include <cstdio>

#include "app/errorbox.h"
#include "app/foform.h"
#include "app/gmpview.h"
#include "app/imagesaver.h"
#include "fspin/fspin.h"

namespace {

void PrintError(const QString &message, const QString &detail)
{
    const QString line = detail.isEmpty() ? message : message + ": " + detail;
    std::fprintf(stderr, "kvelmar: %s\n", qPrintable(line));
}

// A menu command, chosen as the user would choose it.
void Choose(TFoForm &form, const char *actionName)
{
    form.findChild<QAction *>(QLatin1String(actionName))->trigger();
}

void SetCount(TFoForm &form, const char *spinName, const std::optional<int> &value)
{
    if (value) {
        form.findChild<QSpinBox *>(QLatin1String(spinName))->setValue(*value);
    }
}

void SetUp(TFoForm &form, const TCommandLine &options)
{
    const char *objectCommands[] = {"Hur", "Kor", "Teglalap"};
    Choose(form, objectCommands[options.Object]);

    if (options.Size) {
        form.findChild<TFSpinEdit *>(QStringLiteral("MeretEdit"))->SetValue(*options.Size);
    }
    SetCount(form, "NodeSpin", options.Nodes);
    SetCount(form, "NodeSpinV", options.NodesV);
    SetCount(form, "NodeSpinF", options.NodesF);

    switch (options.Show) {
    case TCommandLine::Display::Wireframe:
        Choose(form, "Drotvaz");
        break;
    case TCommandLine::Display::Filled:
        Choose(form, "Kitoltott");
        break;
    case TCommandLine::Display::FilledWireframe:
        Choose(form, "Kitoltottdrotvaz");
        break;
    }

    switch (options.Run) {
    case TCommandLine::State::Still:
        break;
    case TCommandLine::State::Running:
        Choose(form, "Start");
        break;
    case TCommandLine::State::FullField:
        Choose(form, "Merev");
        break;
    }
}

void PrintSaveError(const TImageSaver &saver)
{
    PrintError(saver.Error().Message, saver.Error().Detail);
}

} // namespace

int RenderToFile(const TCommandLine &options, const QString &dataDir)
{
    bool loadFailed = false;
    SetErrorReporter([&loadFailed](QWidget *, const QString &message, const QString &detail) {
        loadFailed = true;
        PrintError(message, detail);
    });

    TFoForm form(dataDir);
    if (loadFailed) {
        SetErrorReporter({});
        return 1;
    }
    SetUp(form, options);

    // The saver writes to a temporary file and renames it when complete, so
    // a failure (or a load error on the way) leaves no half-written file.
    TImageSaver saver;
    if (!saver.Begin(options.RenderFile)) {
        SetErrorReporter({});
        PrintSaveError(saver);
        return 1;
    }
    for (int frame = 1; frame <= options.Frames; ++frame) {
        form.RenderFrame();
        // An animation takes every frame; a picture only the last.
        const bool wanted = saver.Animated() || frame == options.Frames;
        if (wanted && !saver.AddFrame(form.View()->LastFrame())) {
            SetErrorReporter({});
            PrintSaveError(saver);
            return 1;
        }
    }
    SetErrorReporter({});
    if (loadFailed) {
        saver.Cancel();
        return 1;
    }
    if (!saver.Finish()) {
        PrintSaveError(saver);
        return 1;
    }
    return 0;
}
