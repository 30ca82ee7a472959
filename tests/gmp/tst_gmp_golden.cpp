// SPDX-License-Identifier: GPL-3.0-or-later
// Golden frames: a small fixed scene drawn in every render mode and compared
// pixel for pixel with the frames kept in tests/gmp/golden. The renderer is
// deterministic, so any changed pixel fails.
//
// Run with KVELMAR_UPDATE_GOLDEN=1 to rewrite the golden files after a
// deliberate change; PNG copies to look at are then written to the current
// directory. Such a run compares nothing and reports every frame as
// skipped (failed where CI is set).
//
// File format (.k16): the ASCII line "KVELMAR16 <width> <height>\n", then
// width × height little-endian 16-bit 5-5-5 pixels, top line first.
#include <QFile>
#include <QImage>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

#include "gmp/gmp.h"

namespace {

constexpr int FrameWidth = 64;
constexpr int FrameHeight = 48;

struct TFrame
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint16_t> Pixels; // top line first
};

// Corners are given in a unit where x and y run over about -2..2; they are
// scaled so that the focal length of 700 pixels puts them on a 64 x 48 frame.
void AddPolygon(TGMPObject &obj, std::initializer_list<TGMPVector> corners)
{
    TGMPPolygon &p = obj.Model[obj.Count++];
    int k = 0;
    for (const TGMPVector &v : corners)
        p.Vertices[k++] = {v.X * 0.12f, v.Y * 0.12f, v.Z, 0};
    p.VertexCount = k;
}

// A handful of polygons: overlapping quads and triangles at different depths
// and slants, one crossing the left edge, one crossing the top, and one
// reaching behind the near plane (never drawn).
std::unique_ptr<TGMPObject> Scene()
{
    auto obj = std::make_unique<TGMPObject>();
    AddPolygon(*obj, {{-1.5f, -1.0f, -6.0f, 0},
                      {1.0f, -1.2f, -7.0f, 0},
                      {1.2f, 1.0f, -8.0f, 0},
                      {-1.2f, 0.8f, -6.5f, 0}});
    AddPolygon(*obj, {{-0.2f, -0.6f, -4.0f, 0}, {0.9f, 0.1f, -4.5f, 0}, {-0.5f, 0.7f, -5.0f, 0}});
    AddPolygon(*obj, {{-2.5f, -1.4f, -5.0f, 0},
                      {-1.2f, -1.3f, -5.0f, 0},
                      {-1.1f, -0.2f, -5.5f, 0},
                      {-2.4f, -0.3f, -5.5f, 0}});
    AddPolygon(*obj, {{0.8f, 0.4f, -4.0f, 0}, {1.6f, 1.4f, -4.0f, 0}, {0.3f, 1.8f, -4.2f, 0}});
    AddPolygon(*obj, {{0.0f, -1.0f, -0.5f, 0},
                      {1.0f, -1.0f, -3.0f, 0},
                      {1.0f, -0.5f, -3.0f, 0},
                      {0.0f, -0.5f, -3.0f, 0}});
    // Seen from its back: lit and drawn like any other.
    AddPolygon(*obj, {{1.4f, -1.3f, -5.0f, 0}, {1.0f, -0.4f, -5.0f, 0}, {1.9f, -0.5f, -5.0f, 0}});
    TGMP::SetObjectColor(*obj, 0x204060);
    return obj;
}

// A texture whose texels show where they were sampled: red grows with u,
// green with v, a blue grid line every 16 texels.
void FillTestTexture(TGMP &gmp)
{
    for (int u = 0; u < 128; ++u)
        for (int v = 0; v < 128; ++v) {
            const int grid = (u % 16 == 0 || v % 16 == 0) ? 0x1F : 0;
            gmp.FTexture[u][v] = static_cast<std::uint16_t>((u / 4) << 10 | (v / 4) << 5 | grid);
        }
}

TFrame Render(const QString &name)
{
    auto gmp = std::make_unique<TGMP>();
    gmp->Resize(FrameWidth, FrameHeight);
    gmp->SetBackColor(0x402010);
    gmp->SetLight({-40, 60, 100, 0}, {0, 0, 0, 0}); // light from the upper left, in front
    FillTestTexture(*gmp);
    auto obj = Scene();

    if (name == "wireframe") {
        gmp->RenderMode = rmWireframe;
    } else if (name == "solid") {
        gmp->RenderMode = rmSolid;
    } else if (name == "solidshade" || name == "filledwire") {
        gmp->RenderMode = rmSolidShade;
    } else if (name == "solidtexture") {
        gmp->RenderMode = rmSolidTexture;
    } else if (name == "shadedtexture") {
        gmp->RenderMode = rmShadedTexture;
    }
    gmp->ClearFrame();
    gmp->DrawObject(*obj);
    if (name == "filledwire") { // the main window's filled wireframe
        TGMP::SetObjectColor(*obj, 0);
        gmp->RenderMode = rmWireframe;
        gmp->DrawObject(*obj);
    }

    TFrame frame{FrameWidth, FrameHeight, {}};
    frame.Pixels.resize(FrameWidth * FrameHeight);
    gmp->Present = [&frame](const TDIB16bit &dib) {
        dib.Blit(frame.Pixels.data(), dib.GetWidth() * 2);
    };
    gmp->Flip();
    return frame;
}

QString GoldenPath(const QString &name)
{
    return QStringLiteral(KVELMAR_GOLDEN_DIR "/") + name + QStringLiteral(".k16");
}

bool ReadFrame(const QString &path, TFrame &frame)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> header = file.readLine().trimmed().split(' ');
    if (header.size() != 3 || header[0] != "KVELMAR16")
        return false;
    frame.Width = header[1].toInt();
    frame.Height = header[2].toInt();
    const QByteArray data = file.readAll();
    if (frame.Width <= 0 || frame.Height <= 0 || data.size() != frame.Width * frame.Height * 2)
        return false;
    frame.Pixels.resize(frame.Width * frame.Height);
    for (std::size_t i = 0; i < frame.Pixels.size(); ++i) {
        const auto lo = static_cast<std::uint8_t>(data[2 * i]);
        const auto hi = static_cast<std::uint8_t>(data[2 * i + 1]);
        frame.Pixels[i] = static_cast<std::uint16_t>(lo | hi << 8);
    }
    return true;
}

void WriteFrame(const QString &path, const TFrame &frame)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(QStringLiteral("KVELMAR16 %1 %2\n").arg(frame.Width).arg(frame.Height).toLatin1());
    QByteArray data;
    for (std::uint16_t pixel : frame.Pixels) {
        data.append(static_cast<char>(pixel & 0xFF));
        data.append(static_cast<char>(pixel >> 8));
    }
    file.write(data);
}

void WritePng(const QString &name, const TFrame &frame)
{
    QImage image(frame.Width, frame.Height, QImage::Format_RGB555);
    for (int y = 0; y < frame.Height; ++y)
        std::memcpy(image.scanLine(y), frame.Pixels.data() + y * frame.Width, frame.Width * 2);
    image.scaled(frame.Width * 8, frame.Height * 8).save(name + QStringLiteral(".png"));
}

} // namespace

class TestGmpGolden : public QObject
{
    Q_OBJECT

private slots:
    void frame_data();
    void frame();
};

void TestGmpGolden::frame_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name :
         {"wireframe", "solid", "solidshade", "solidtexture", "shadedtexture", "filledwire"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestGmpGolden::frame()
{
    QFETCH(QString, name);
    const TFrame actual = Render(name);
    if (qEnvironmentVariableIntValue("KVELMAR_UPDATE_GOLDEN") == 1) {
        // Rewriting compares nothing, so it never counts as a pass: a skip
        // on a developer's machine, a failure on CI, where nobody looks at
        // the new frames before they become the reference.
        if (!qEnvironmentVariableIsEmpty("CI"))
            QFAIL("KVELMAR_UPDATE_GOLDEN=1 on CI: the frames would be rewritten, not compared");
        WriteFrame(GoldenPath(name), actual);
        WritePng(name, actual);
        QSKIP("golden frame rewritten, not compared");
    }
    TFrame expected;
    QVERIFY2(ReadFrame(GoldenPath(name), expected), qPrintable(GoldenPath(name)));
    QCOMPARE(actual.Width, expected.Width);
    QCOMPARE(actual.Height, expected.Height);
    int differing = 0;
    int first = -1;
    for (std::size_t i = 0; i < actual.Pixels.size(); ++i) {
        if (actual.Pixels[i] != expected.Pixels[i]) {
            ++differing;
            if (first < 0)
                first = static_cast<int>(i);
        }
    }
    QVERIFY2(differing == 0,
             qPrintable(QStringLiteral("%1 pixels differ, the first at x %2, line %3 from the top")
                            .arg(differing)
                            .arg(first % FrameWidth)
                            .arg(first / FrameWidth)));
}

QTEST_GUILESS_MAIN(TestGmpGolden)
#include "tst_gmp_golden.moc"
