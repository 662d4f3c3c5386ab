#pragma once

// The main() of a benchmark program that measures screens: an off-screen
// QApplication with the app's style and light palette around the registered
// benchmarks.
int runWidgetBenchmarks(int argc, char** argv);
