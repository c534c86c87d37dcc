// The memory that GETLINE writes into.
//
// GETLINE carries no size, and some editors copy the whole line however long. So behind the
// kLineBufferSize bytes we read lie kLongLineRoom more bytes, committed but costing memory only
// in the pages an editor touches, and then reserved pages, so that a still longer copy faults
// at once instead of writing over anything of the host's or ours.
#pragma once

#include <cstddef>

namespace qz {

constexpr std::size_t kLongLineRoom = std::size_t{64} << 20;  // a line of 64 MiB, copied whole
constexpr std::size_t kLineBlockTail = std::size_t{64} << 10;  // reserved, never committed

// Blocks are made on first use, one per depth of reads in use at once (see LineInUse), and
// kept for the run. Null when there is no address space left for one.
constexpr int kLineBlockDepths = 4;
char* LineBlockAt(int depth);
// The pages behind the read bytes of a block that a long line touched, back to unused zeros.
// Should the system refuse, the next read at its depth makes a new block.
void ForgetLongLine(char* block);
// At the end of a run: every block's address space goes back to the host.
void ReleaseLineBlocks();

}  // namespace qz
