// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest front end of Kvelmar's core: plain C++, no Qt, no window.
// It does what every front end does (the window, --render, the browser
// edition): set up a view, load the simulation, ask for a scene, draw
// frames. Here it draws thirty frames of one scene and writes a checksum
// of their pixels; the test test_examplefrontend compares it with the same
// scene drawn by kvelmar --render.
//
//     kvelmar_example DATA-DIR
//
// DATA-DIR holds the mesh files. Writes the checksum (16 hex digits) to
// standard output; a mesh file that cannot be loaded is named on standard
// error by its error code, and the exit status is 1.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gmp/gmp.h"
#include "sim/framecomposer.h"
#include "sim/scenerequest.h"
#include "sim/simulation.h"
#include "sim/viewgeometry.h"

namespace {

constexpr int Frames = 30;

// FNV-1a over the 5-5-5 words of each frame, rows from the top, each word
// low byte first.
class TChecksum
{
public:
    void Add(const std::vector<std::uint16_t> &words)
    {
        for (std::uint16_t word : words) {
            Byte(static_cast<std::uint8_t>(word & 0xFF));
            Byte(static_cast<std::uint8_t>(word >> 8));
        }
    }
    std::uint64_t Value() const { return FHash; }

private:
    void Byte(std::uint8_t byte)
    {
        FHash ^= byte;
        FHash *= 1099511628211ull;
    }
    std::uint64_t FHash = 14695981039346656037ull;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvelmar_example DATA-DIR\n");
        return 2;
    }

    // The scene, as a front end's own controls or address would give it.
    TSceneRequest request;
    request.Object = wkCircle;
    request.Display = TDisplay::FilledWireframe;
    request.State = TRunState::Running;
    request.Nodes = 2;
    request.Size = 0.8f;
    request.Speed = TSpeed::Half;
    request.Yaw = 20;
    request.Pitch = 10;
    request.Zoom = 1.25;
    if (!IsValid(request))
        return 2;

    // The view: its size and scene scale, the start settings, and where the
    // finished frames go (a front end shows them; here they are summed).
    TGMP view;
    SetUpView(view, RequestGeometry(request));
    TChecksum checksum;
    std::vector<std::uint16_t> pixels;
    view.Present = [&](const TDIB16bit &frame) {
        pixels.resize(static_cast<std::size_t>(frame.GetWidth()) * frame.GetHeight());
        frame.Blit(pixels.data(), frame.GetWidth() * 2);
        checksum.Add(pixels);
    };

    // The simulation: loaded as at start, the errors as facts for the front
    // end to word, then the scene set up as a user would.
    std::string dataDir = argv[1];
    if (!dataDir.empty() && dataDir.back() != '/')
        dataDir += '/';
    TSimulation sim(dataDir);
    sim.Load();
    const std::vector<TMeshFault> errors = sim.TakeErrors();
    for (const TMeshFault &fault : errors)
        std::fprintf(stderr, "kvelmar_example: %s: %s\n", MeshErrorCodeName(fault.Code),
                     fault.Path.c_str());
    if (!errors.empty())
        return 1;
    ApplyRequest(sim, request);

    // The frames. An interactive front end would draw one per pass of its
    // frame loop while TFrameComposer::FrameChanged(), one at once after a
    // command when sim.FrameWanted(), and apply sim.State() to its controls.
    TFrameComposer composer(sim, view);
    for (int k = 0; k < Frames; ++k)
        composer.RenderFrame();

    std::printf("%016llx\n", static_cast<unsigned long long>(checksum.Value()));
    return 0;
}
