/*
 * Runs the command line on every word after the program's name.
 */
#include <iostream>

#include "cli/CommandLine.h"

int main(int argc, char** argv) {
    sorvane::cli::Arguments words(argv + 1, argv + argc);
    return sorvane::cli::RunCommandLine(words, std::cout, std::cerr);
}
