#pragma once
// The program's main routine, shared by both builds: start-up, event loop,
// shut-down. Returns the process exit code.
int NivraMain(int argc, char** argv);
