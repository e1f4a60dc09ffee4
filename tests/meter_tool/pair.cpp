// The scripted serial peer of the driver tests, for a meter that answers in
// ways the simulated one does not.
#include "torv2/pty_peer.cpp"
