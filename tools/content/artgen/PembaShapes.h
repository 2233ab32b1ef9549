#pragma once
// Pemba's outlines, in the concept's units (height 1, feet at 0, facing
// right, y down): the concept drawing and the rig's parts trace the same
// shapes. Each appends a closed path.
#include <cairo.h>

void PembaCloakPath(cairo_t* cr);
void PembaHoodPath(cairo_t* cr);
void PembaScarfWrapPath(cairo_t* cr);
// The boot of the leg at `x`.
void PembaBootPath(cairo_t* cr, double x);
// The two glowing eyes in the hood's shadow (painted, not a path).
void PaintPembaEyes(cairo_t* cr);
