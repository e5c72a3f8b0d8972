/*
 * Turns a command line into a list of file names. The overload without a line joins the program's
 * arguments into one, quoting where needed, and hands it to the other, which walks it character by
 * character as a small state machine.
 */
#include "image/utility_command_line.h"

#include <QCoreApplication>
#include <QStringList>

namespace Utility {

namespace {

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

}  // namespace

bool ParseCommandLine(const std::string& commandLine, std::vector<std::string>& fileNames) {
  // Only a truly empty line is refused; one of blanks alone returns true with just entry 0.
  if (commandLine.empty()) return false;
  std::string line;
  for (const char c : Trim(commandLine))
    if (c != '\n' && c != '\r') line += c;
  // A name starts only after a blank and a plain one ends only at a blank, so the padding lets the
  // first and last names be found.
  line = " " + line + " ";

  fileNames.assign(1, std::string());
  enum class State { Between, Plain, Quoted } state = State::Between;
  size_t start = 0;
  // Runs of blanks act as one separator: an empty name would only make the caller
  // try to open "".
  auto append = [&](size_t end) {
    if (end > start) fileNames.push_back(line.substr(start, end - start));
  };
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    switch (state) {
      case State::Plain:
        if (c != ' ') break;
        append(i);
        state = State::Between;
        // The blank that ends one name may also introduce the next, so it is examined again as a
        // separator.
        [[fallthrough]];
      case State::Between:
        if (c == ' ' && i + 1 < line.size()) {
          if (line[i + 1] == '"') {
            state = State::Quoted;
            start = i + 2;
            // Steps over the opening quote, which would otherwise be read as the closing one.
            ++i;
          } else {
            state = State::Plain;
            start = i + 1;
          }
        }
        break;
      case State::Quoted:
        if (c == '"') {
          append(i);
          state = State::Between;
        }
        break;
    }
  }
  return true;
}

bool ParseCommandLine(std::vector<std::string>& fileNames) {
  std::string line;
  // Without an application object the line stays empty and the result is false.
  if (QCoreApplication::instance()) {
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
      const std::string arg = args[i].toStdString();
      if (!line.empty()) line += ' ';
      line += arg.find(' ') == std::string::npos ? arg : "\"" + arg + "\"";
    }
  }
  return ParseCommandLine(line, fileNames);
}

}  // namespace Utility
