// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a frame allocates nothing: this program replaces the global
// allocation functions with counting ones and draws whole frames in every
// render mode between two readings of the counter. The counter itself is
// checked first: it must see every form of new, the surface's aligned one
// among them.
#include <QTest>

#include "common/countingnew.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "gmp/gmp.h"

namespace {

// A grid of quads and triangles in front of the camera, some reaching past
// the surface's edges, some behind the near plane.
std::unique_ptr<TGMPObject> Scene()
{
    auto obj = std::make_unique<TGMPObject>();
    int n = 0;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j) {
            TGMPPolygon &p = obj->Model[n++];
            const float x = i * 0.1f - 2.5f;
            const float y = j * 0.1f - 2.0f;
            const float z = -3.0f - 0.5f * std::sin(static_cast<float>(i + j)) +
                            ((i + j) % 37 == 0 ? 2.5f : 0.0f);
            p.Vertices[0] = {x, y, z, 0};
            p.Vertices[1] = {x + 0.1f, y, z, 0};
            p.Vertices[2] = {x + 0.1f, y + 0.1f, z - 0.05f, 0};
            p.Vertices[3] = {x, y + 0.1f, z, 0};
            p.VertexCount = (i + j) % 3 == 0 ? 3 : 4;
        }
    }
    obj->Count = n;
    TGMP::SetObjectColor(*obj, 0x3060C0);
    return obj;
}

// Aligned above what a plain new guarantees: its new-expressions call the
// aligned allocation functions.
struct alignas(64) TOverAligned
{
    char Bytes[64];
};

// Where each allocation's address goes, so that the compiler cannot drop a
// new and its delete as unused.
void *volatile Sink = nullptr;

template <class T> void Keep(T *p)
{
    Sink = p;
}

// One allocation and its release in each form.
const std::pair<const char *, void (*)()> AllocationForms[] = {
    {"new",
     [] {
         auto *p = new int;
         Keep(p);
         delete p;
     }},
    {"new[]",
     [] {
         auto *p = new int[4];
         Keep(p);
         delete[] p;
     }},
    {"nothrow new",
     [] {
         auto *p = new (std::nothrow) int;
         Keep(p);
         delete p;
     }},
    {"nothrow new[]",
     [] {
         auto *p = new (std::nothrow) int[4];
         Keep(p);
         delete[] p;
     }},
    {"aligned new",
     [] {
         auto *p = new TOverAligned;
         Keep(p);
         delete p;
     }},
    {"aligned new[]",
     [] {
         auto *p = new TOverAligned[2];
         Keep(p);
         delete[] p;
     }},
    {"aligned nothrow new",
     [] {
         auto *p = new (std::nothrow) TOverAligned;
         Keep(p);
         delete p;
     }},
    {"aligned nothrow new[]",
     [] {
         auto *p = new (std::nothrow) TOverAligned[2];
         Keep(p);
         delete[] p;
     }},
    {"the surface's operator new[]",
     [] {
         const std::align_val_t alignment{TDIB16bit::PixelAlignment};
         void *p = ::operator new[](4096, alignment);
         Keep(p);
         ::operator delete[](p, alignment);
     }},
};

} // namespace

class TestGmpNoAlloc : public QObject
{
    Q_OBJECT

private slots:
    void counterSeesEveryForm_data();
    void counterSeesEveryForm();
    void framesAllocateNothing();
};

void TestGmpNoAlloc::counterSeesEveryForm_data()
{
    QTest::addColumn<int>("form");
    for (int i = 0; i < static_cast<int>(std::size(AllocationForms)); ++i)
        QTest::newRow(AllocationForms[i].first) << i;
}

void TestGmpNoAlloc::counterSeesEveryForm()
{
    QFETCH(int, form);
    const long before = CountedAllocations().load();
    AllocationForms[form].second();
    QCOMPARE(CountedAllocations().load() - before, 1L);
}

void TestGmpNoAlloc::framesAllocateNothing()
{
    auto gmp = std::make_unique<TGMP>();
    gmp->Resize(480, 406);
    auto obj = Scene();
    std::vector<std::uint16_t> shown(480 * 406);
    int frames = 0;
    gmp->Present = [&](const TDIB16bit &frame) {
        frame.Blit(shown.data(), frame.GetWidth() * 2);
        ++frames;
    };
    gmp->BeforeFlip = [](TCanvas16 &canvas) {
        canvas.MoveTo(0, 0);
        canvas.LineTo(10, 10);
    };
    TPicture picture;
    picture.Width = 2;
    picture.Height = 2;
    picture.Pixels = {0, 0xFFFFFF, 0xFF, 0};
    gmp->SetForegroundBitmap(picture);
    gmp->SetEnableForegroundBitmap(true);

    frames = 0;
    const long before = CountedAllocations().load();
    for (int mode = rmWireframe; mode <= rmShadedTexture + 1; ++mode) {
        gmp->RenderMode = static_cast<TRenderMode>(mode);
        gmp->ClearFrame();
        gmp->DrawObject(*obj);
        gmp->DrawObject(*obj);
        gmp->Flip();
    }
    const long after = CountedAllocations().load();
    QCOMPARE(after - before, 0L);
    QCOMPARE(frames, 6);
    QVERIFY(before > 0); // the counter does see allocations
}

QTEST_APPLESS_MAIN(TestGmpNoAlloc)
#include "tst_gmp_noalloc.moc"
