/*
 * Copies positions into track points, then thins the two halves of the list separately and joins
 * them in their old order.
 */
#include "projectdb/KZX2_Global.h"

#include "platform/DilutionPt.h"

void KZX2_Global::SimplifyPt(const PosList& list, TckPtList& out)
{
    out.clear();
    out.reserve(list.size());
    for (const PositionInfo* pos : list) {
        TckPt point;
        pos->toTckPt(&point);
        out.push_back(point);
    }
    // The simplification library measures in degrees: two metres on the ground.
    constexpr double toleranceDegrees = 2.0 / 111319.49;
    CDilutionPt dilution;
    dilution.SetSimplifyDis(toleranceDegrees);
    dilution.SetOnceSimpPt(1000);
    dilution.SetEpurate(true);
    const size_t n = out.size();
    // The full copy is already in out, so short lists are returned unthinned.
    if (n <= 3)
        return;
    // From four points on, each half has at least two: 7 points split into 3 and 4.
    const size_t half = n / 2;
    CDilutionPt::PtList first(out.begin(), out.begin() + half);
    CDilutionPt::PtList second(out.begin() + half, out.end());
    dilution.SimplifyPt(first);
    dilution.SimplifyPt(second);
    out.assign(first.begin(), first.end());
    out.insert(out.end(), second.begin(), second.end());
}
