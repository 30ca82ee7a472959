// SPDX-License-Identifier: GPL-3.0-or-later
// The standing-wave model, chief header. Plain C++, no Qt:
//   waveobjects    the objects, their starting values, set-up from the mesh files
//   shapes         the mode shapes laid into the meshes frame by frame
//   restgeometry   where each object lies at rest
//   sizerule       the size input's range and decimals; the size sets the depth
//   wavelength     the mode's wavelength
//   readout        numbers as the panel shows them
//   exactmodes     the exact modes: the circle's Bessel modes, every mode's
//                  frequency, where the nodes lie
//   modemix        a mix of modes as data: the modes' indices, the terms
//   mixmotion      a mix in motion: each term's phase, tau, the damping
//   mixshape       the mix's shape pass: separable sums over the mesh
//   blow           strikes and plucks: the mix a blow at one point sets going
#pragma once

#include "wave/blow.h"
#include "wave/exactmodes.h"
#include "wave/mixmotion.h"
#include "wave/mixshape.h"
#include "wave/modemix.h"
#include "wave/readout.h"
#include "wave/restgeometry.h"
#include "wave/shapes.h"
#include "wave/sizerule.h"
#include "wave/wavelength.h"
#include "wave/waveobjects.h"
