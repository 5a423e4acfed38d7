#pragma once
// What the process sets for all its transfers, whichever HTTP stack carries them: the settings of
// setTransportSettings, the cancellation of cancelAllTransfers and the connection-reuse switch.
// Kept apart from the stacks, so that setting them (at start, say) loads none of them.
#include <string>

namespace orvane::transfer {

// The CA bundle set with setTransportSettings; empty for the system's.
std::string caFile();

// True once cancelAllTransfers has been called.
bool cancelled();

// True unless a benchmark switched connection reuse off.
bool reuseConnections();

// Benchmarks only: with reuse off, every call opens connections of its own and closes them at the
// end; idle connections kept so far are closed at once.
void setConnectionReuse(bool enabled);

} // namespace orvane::transfer
