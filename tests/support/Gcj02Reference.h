#pragma once

// The published GCJ-02 offset equations, written independently of the map engine's code: library
// sine, exact 2/3 weights and the full eccentricity. Tests check the engine and the pages
// against it.
namespace Gcj02Reference {

double offsetLat(double x, double y);
double offsetLon(double x, double y);

// WGS 84 latitude and longitude in degrees to the offset position.
void shift(double wgLat, double wgLon, double& mgLat, double& mgLon);

} // namespace Gcj02Reference
