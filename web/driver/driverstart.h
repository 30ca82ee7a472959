// SPDX-License-Identifier: GPL-3.0-or-later
// What the two scene drivers (scenedriver.cpp, gifdriver.cpp) share at
// their start: the scenes the command line names, and each scene set up as
// a user would set it up in the window, in the order --render does it.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gmp/gmp.h"
#include "gmp/meshreader.h"
#include "sim/framecomposer.h"
#include "sim/scenerequest.h"
#include "sim/simulation.h"
#include "sim/viewgeometry.h"

// A scene to draw: a view of the request's size and scale, the simulation
// on the meshes of MESH_DIR, and the composer that draws its frames. Load
// reads the meshes and applies the request.
struct TDriverScene
{
    TDriverScene(const std::string &meshDir, const TSceneRequest &request)
        : Sim(meshDir), Composer(Sim, View), Request(request)
    {
        SetUpView(View, RequestGeometry(request));
    }

    // False, with each mesh fault on standard error after the program's
    // name, when a mesh file cannot be read.
    bool Load(const char *program)
    {
        Sim.Load();
        const std::vector<TMeshFault> errors = Sim.TakeErrors();
        for (const TMeshFault &fault : errors)
            std::fprintf(stderr, "%s: %s: %s\n", program, fault.Path.c_str(),
                         MeshErrorCodeName(fault.Code));
        if (!errors.empty())
            return false;
        ApplyRequest(Sim, Request);
        return true;
    }

    TGMP View;
    TSimulation Sim;
    TFrameComposer Composer;
    TSceneRequest Request;
};

// Reads `--scene NAME` at argv[i] into names and moves i onto NAME; false
// when argv[i] is another option or NAME is missing.
inline bool ReadSceneOption(int argc, char **argv, int &i, std::vector<std::string> &names)
{
    if (std::strcmp(argv[i], "--scene") != 0 || i + 1 == argc)
        return false;
    names.push_back(argv[++i]);
    return true;
}

// Runs `run` on each scene of the table whose name is among names (on every
// scene when names is empty), in the table's order. Gives 0 when every run
// succeeded, 1 at the first that failed, and 2, with "PROGRAM: no such
// scene" on standard error, when no scene has any of the names.
template <typename TScenes, typename TRun>
int RunScenes(const TScenes &scenes, const std::vector<std::string> &names, const char *program,
              TRun run)
{
    int ran = 0;
    for (const auto &scene : scenes) {
        bool chosen = names.empty();
        for (const std::string &name : names)
            chosen |= name == scene.Name;
        if (!chosen)
            continue;
        if (!run(scene))
            return 1;
        ++ran;
    }
    if (ran == 0) {
        std::fprintf(stderr, "%s: no such scene\n", program);
        return 2;
    }
    return 0;
}
