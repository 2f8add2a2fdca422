// Writes the ICU probe stops (platform/db/IcuProbeStops.h) into the folder
// named on the command line, for the library path that ctest gives every
// test process: a test process starts its embedded engine itself, before
// any Firebird root of its own can reach its loader.

#include "platform/db/IcuProbeStops.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: icu_probe_stops <folder>\n";
        return 2;
    }
    try {
        db::WriteIcuProbeStops(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
