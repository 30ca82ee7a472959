// SPDX-License-Identifier: GPL-3.0-or-later
// Saves one period of a few scenes as GIFs the way the browser page does:
// through TGifExport, a few frames at a time, while the scene's own view
// goes on drawing between the slices. Built natively and as a WebAssembly
// module for node from the same source, so that web/driver/gifcompare.sh
// can check that the module writes the bytes `kvelmar --render FILE.gif`
// writes for the same scene.
//
// Usage: kvelmar_gifs MESH_DIR OUT_DIR [--scene NAME]...
//        kvelmar_gifs --list
//   MESH_DIR  the folder of Hur.kep, Kör.kep and Tegla.kep
//   OUT_DIR   where NAME.gif goes for each scene
//   --list    each scene's name, a tab, and the options that make
//             kvelmar --render draw the same scene
//
// Output lines: `gif NAME FRAMES BYTES` for each scene. Before the scenes it
// checks what the page relies on besides the bytes: Cancel and a failed
// Begin leave no file beside the work file; and it writes
// OUT_DIR/many-colours.gif, frames that need giflib's quantiser. Exit
// status 1 on any failure.
//
// In the module the work file is in the module's own in-memory file
// system, as in the browser; the host's files (the meshes, OUT_DIR) are
// reached through node's, mounted at /host, with the host's working folder
// as the module's.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include "gmp/gmp.h"
#include "gmp/meshreader.h"
#include "sim/framecomposer.h"
#include "sim/scenerequest.h"
#include "sim/simulation.h"
#include "sim/viewgeometry.h"
#include "web/driver/driverstart.h"
#include "web/gifexport.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// A scene, and the kvelmar --render options that ask for the same one.
struct TGifScene
{
    const char *Name;
    TSceneRequest Request;
    const char *RenderOptions;
};

const TGifScene Scenes[] = {
    {"circle-filled-running",
     {.Object = wkCircle, .Display = TDisplay::Filled, .State = TRunState::Running, .Nodes = 2},
     "--object circle --display filled --state running --nodes 2"},
    {"string-running",
     {.Object = wkString, .State = TRunState::Running, .Nodes = 3, .Size = 0.5f},
     "--object string --state running --nodes 3 --size 0.5"},
    {"square-still",
     {.Object = wkSquare, .Display = TDisplay::FilledWireframe, .NodesV = 2, .NodesF = 1},
     "--object square --display filled-wireframe --nodes-v 2 --nodes-f 1"},
    {"circle-half-speed-turned",
     {.Object = wkCircle,
      .Display = TDisplay::FilledWireframe,
      .State = TRunState::Running,
      .Nodes = 4,
      .Size = 0.75f,
      .Speed = TSpeed::Half,
      .Yaw = 30,
      .Pitch = 20,
      .Zoom = 1.5},
     "--object circle --display filled-wireframe --state running --nodes 4 --size 0.75 "
     "--speed 0.5 --turn 30,20 --zoom 1.5"},
    // A view at device pixel ratio 2, as the page draws on such screens.
    {"square-running-scale2",
     {.Object = wkSquare,
      .Display = TDisplay::Filled,
      .State = TRunState::Running,
      .NodesV = 3,
      .NodesF = 2,
      .Scale = 2},
     "--object square --display filled --state running --nodes-v 3 --nodes-f 2 --scale 2"},
    // The exact modes: one period of the mode at its own rate, a closed
    // loop (18 frames; the (2, 2) mode's 13, 2 pi / 13 apart).
    {"circle-exact-2-1-running",
     {.Object = wkCircle,
      .Display = TDisplay::Filled,
      .State = TRunState::Running,
      .Nodes = 1,
      .Modes = TModes::Exact,
      .Diameters = 2},
     "--modes exact --object circle --display filled --state running --nodes 1 --diameters 2"},
    {"circle-exact-2-2-running",
     {.Object = wkCircle,
      .Display = TDisplay::Filled,
      .State = TRunState::Running,
      .Nodes = 2,
      .Modes = TModes::Exact,
      .Diameters = 2},
     "--modes exact --object circle --display filled --state running --nodes 2 --diameters 2"},
};

// Frames the page might add per slice; between slices the scene's own
// view draws a frame, as the page's animation goes on.
constexpr int FramesPerSlice = 5;

std::string HostPath(const std::string &path)
{
#ifdef __EMSCRIPTEN__
    if (!path.empty() && path.front() == '/')
        return "/host" + path;
#endif
    return path;
}

std::string WorkPath(const std::string &outDir)
{
#ifdef __EMSCRIPTEN__
    (void)outDir;
    return TGifExport::DefaultWorkPath;
#else
    // Natively the work file goes beside the results: the system's /tmp is
    // shared with other runs.
    return outDir + "/kvelmar-animation.gif";
#endif
}

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// The files in the work file's folder whose names start with the work
// file's: the work file itself and its temporaries.
int FilesLeft(const std::string &workPath)
{
    const std::string name = workPath.substr(workPath.rfind('/') + 1);
    DIR *dir = opendir(FolderOf(workPath).c_str());
    if (!dir)
        return -1;
    int count = 0;
    while (const dirent *entry = readdir(dir))
        count += std::strncmp(entry->d_name, name.c_str(), name.size()) == 0;
    closedir(dir);
    return count;
}

bool Report(const char *what, bool ok)
{
    if (!ok)
        std::fprintf(stderr, "kvelmar_gifs: %s\n", what);
    return ok;
}

// Cancel half-way and a Begin that cannot create its file leave nothing.
bool CheckNothingLeft(const std::string &meshDir, const std::string &workPath)
{
    TDriverScene driven(meshDir, Scenes[0].Request);
    if (!driven.Load("kvelmar_gifs"))
        return false;
    TSimulation &sim = driven.Sim;
    TGMP &view = driven.View;

    TGifExport gif(workPath);
    bool ok = Report("Begin failed", gif.Begin(sim, view));
    ok = ok && Report("AddNextFrame failed", gif.AddNextFrame() && gif.AddNextFrame());
    ok = ok && Report("no temporary file while writing", FilesLeft(workPath) == 1);
    gif.Cancel();
    ok = ok && Report("Cancel left a file", FilesLeft(workPath) == 0);
    ok = ok && Report("Cancel left bytes or frames", gif.Size() == 0 && !gif.Writing() &&
                                                         !gif.Finished() && gif.FramesDone() == 0 &&
                                                         !gif.AddNextFrame() && !gif.Finish());

    TGifExport nowhere(FolderOf(workPath) + "/no such folder/a.gif");
    ok = ok && Report("Begin into a missing folder did not fail with ENOENT",
                      !nowhere.Begin(sim, view) && nowhere.Failure().Step == TSaveStep::Create &&
                          nowhere.Failure().Errno == ENOENT && !nowhere.Writing());
    return ok;
}

bool WriteFile(const std::string &path, const std::uint8_t *data, std::size_t size)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// The scene set up as --render sets it up, then saved as the page saves it.
bool SaveScene(const TGifScene &scene, const std::string &meshDir, const std::string &outDir,
               const std::string &workPath)
{
    TDriverScene driven(meshDir, scene.Request);
    driven.View.Present = [](const TDIB16bit &) {}; // the page would show it
    if (!driven.Load("kvelmar_gifs"))
        return false;

    TGifExport gif(workPath);
    if (!gif.Begin(driven.Sim, driven.View)) {
        std::fprintf(stderr, "kvelmar_gifs: %s: Begin failed (step %d, errno %d)\n", scene.Name,
                     static_cast<int>(gif.Failure().Step), gif.Failure().Errno);
        return false;
    }
    while (gif.FramesDone() < gif.FrameCount()) {
        for (int k = 0; k < FramesPerSlice && gif.FramesDone() < gif.FrameCount(); ++k) {
            if (!gif.AddNextFrame()) {
                std::fprintf(stderr, "kvelmar_gifs: %s: frame %d failed (step %d, errno %d)\n",
                             scene.Name, gif.FramesDone() + 1, static_cast<int>(gif.Failure().Step),
                             gif.Failure().Errno);
                return false;
            }
        }
        driven.Composer.RenderFrame();
    }
    if (!gif.Finish() || FilesLeft(workPath) != 0) {
        std::fprintf(stderr, "kvelmar_gifs: %s: Finish failed or left a file\n", scene.Name);
        return false;
    }
    const std::string path = outDir + "/" + scene.Name + ".gif";
    if (!WriteFile(path, gif.Data(), gif.Size())) {
        std::fprintf(stderr, "kvelmar_gifs: %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    std::printf("gif %s %d %zu\n", scene.Name, gif.FrameCount(), gif.Size());
    return true;
}

// Frames of more than 256 colours, which the 3D view never draws:
// TGifWriter reduces them with giflib's quantiser, which the module must
// run as the system's library does. Written straight through TGifWriter
// to OUT_DIR/many-colours.gif (no --render scene gives them); gifcompare.sh
// compares the module's file with the native one.
bool SaveManyColours(const std::string &outDir)
{
    constexpr int Width = 160;
    constexpr int Height = 120;
    constexpr int Frames = 4;
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(Width) * Height);
    TGifWriter gif;
    bool ok = gif.Begin(outDir + "/many-colours.gif");
    for (int k = 0; k < Frames && ok; ++k) {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                pixels[static_cast<std::size_t>(y) * Width + x] = static_cast<std::uint16_t>(
                    ((x + 3 * k) & 31) << 10 | ((y + k) & 31) << 5 | (((x ^ y) + 5 * k) & 31));
        ok = gif.AddFrame({Width, Height, Width * 2, pixels.data()});
    }
    if (!ok || !gif.Finish()) {
        std::fprintf(stderr, "kvelmar_gifs: many-colours.gif failed (step %d, errno %d)\n",
                     static_cast<int>(gif.Failure().Step), gif.Failure().Errno);
        return false;
    }
    std::printf("gif many-colours %d\n", Frames);
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: kvelmar_gifs MESH_DIR OUT_DIR [--scene NAME]...\n"
                         "       kvelmar_gifs --list\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const TGifScene &scene : Scenes)
            std::printf("%s\t%s\n", scene.Name, scene.RenderOptions);
        return 0;
    }
    if (argc < 3)
        return Usage();
    std::vector<std::string> wanted;
    for (int i = 3; i < argc; ++i)
        if (!ReadSceneOption(argc, argv, i, wanted))
            return Usage();
#ifdef __EMSCRIPTEN__
    EM_ASM({
        FS.mkdir('/host');
        FS.mount(NODEFS, {root : '/'}, '/host');
        FS.chdir('/host' + process.cwd());
    });
#endif
    const std::string meshDir = HostPath(argv[1]) + "/";
    const std::string outDir = HostPath(argv[2]);
    const std::string workPath = WorkPath(outDir);

    if (!CheckNothingLeft(meshDir, workPath) || !SaveManyColours(outDir))
        return 1;
    return RunScenes(Scenes, wanted, "kvelmar_gifs", [&](const TGifScene &scene) {
        return SaveScene(scene, meshDir, outDir, workPath);
    });
}
