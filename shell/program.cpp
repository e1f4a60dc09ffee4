/*
 * Hands the command line to qx_main and returns its result as the exit status.
 */
#include "shell/shell.h"

int main(int argc, char* argv[]) { return qx_main(argc, argv); }
