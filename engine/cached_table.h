// The cache rule both analyses follow for a value held per flow-control method:
// the first query after a reset computes the value for all seven methods at
// once and sets the value's flag; later queries read the stored entry.
#pragma once

#include "engine/efficiency.h"
#include "engine/zel_types.h"

#include <bitset>
#include <cstddef>

template <typename Entry, std::size_t Bits, typename Compute>
double CachedPerFlowControl(std::bitset<Bits>& Flags, std::size_t Flag,
                            TZelFixedArray<Entry, FlowControlCount>& Table, double Entry::*Field,
                            int FC, Compute compute) {
    if (FC < 1 || FC > FlowControlCount)
        return 0;
    if (!Flags[Flag]) {
        for (int fc = 1; fc <= FlowControlCount; ++fc)
            Table[fc].*Field = compute(fc);
        Flags.set(Flag);
    }
    return Table[FC].*Field;
}
