#include "app/renderjob.h"

#include <QAction>
#include <QSaveFile>
#include <QSpinBox>
#include <cstdio>

#include "app/errorbox.h"
#include "app/foform.h"
#include "app/gmpview.h"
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

bool WritePng(const QImage &frame, const QString &fileName)
{
    // QSaveFile writes to a temporary file and renames it at the end, so a
    // failed write leaves no half-written picture behind.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        PrintError(QStringLiteral("cannot write the picture"),
                   fileName + " (" + file.errorString() + ")");
        return false;
    }
    if (!frame.convertToFormat(QImage::Format_RGB32).save(&file, "PNG") || !file.commit()) {
        PrintError(QStringLiteral("cannot write the picture"),
                   fileName + " (" + file.errorString() + ")");
        return false;
    }
    return true;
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
    for (int frame = 0; frame < options.Frames; ++frame) {
        form.RenderFrame();
    }
    SetErrorReporter({});
    if (loadFailed) {
        return 1;
    }
    return WritePng(form.View()->LastFrame(), options.RenderFile) ? 0 : 1;
}
