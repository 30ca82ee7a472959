// SPDX-License-Identifier: GPL-3.0-or-later
// The scene drivers' start: the meshes loaded and the scene set up as a
// user would set it up in the window, in the order --render does it.
#pragma once

#include <cstdio>
#include <vector>

#include "gmp/meshreader.h"
#include "sim/scenerequest.h"
#include "sim/simulation.h"

// False, with each mesh fault on standard error after the program's name,
// when a mesh file cannot be read.
inline bool LoadScene(TSimulation &sim, const TSceneRequest &request, const char *program)
{
    sim.Load();
    const std::vector<TMeshFault> errors = sim.TakeErrors();
    for (const TMeshFault &fault : errors)
        std::fprintf(stderr, "%s: %s: %s\n", program, fault.Path.c_str(),
                     MeshErrorCodeName(fault.Code));
    if (!errors.empty())
        return false;
    ApplyRequest(sim, request);
    return true;
}
