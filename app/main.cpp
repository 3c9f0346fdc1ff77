/*
 * Parses the command line, then either exits with the code the parser hands back or runs the app.
 */
#include "app/app_options.h"

int main(int argc, char** argv) {
  app::AppOptions options;
  if (auto exitCode = app::parseCommandLine(argc, argv, options)) return *exitCode;
  return app::runApp(options);
}
