/*
 * Hands the process arguments to StartUp::Main and returns its result.
 */
#include "app/startup.h"

int main(int argc, char** argv) { return StartUp::Main(argc, argv); }
