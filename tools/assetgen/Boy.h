#pragma once
// The boy: a skinned model in a yellow raincoat with his nine animation sets.
#include "XWriter.h"

SkinnedModel MakeBoy();

// Length of each set in ticks; the moving sets put a footfall at ticks 0 and 15.
constexpr int kBoyStepCycle = 30;
