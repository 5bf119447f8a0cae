// The galdren-qt5 program.
#pragma once

// Runs the wizard program; returns its exit status.
int run_galdren_wizard(int argc, char** argv);
