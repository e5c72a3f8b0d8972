/*
 * Runs a netpbm converter on a file and passes its output through the other test tool, giving RGBA
 * bytes to compare with what our own code expects. NetpbmMatches first checks that both tools
 * exist, then decodes, compares sizes, and last compares channels.
 */
#include "pnm_tool_decode.h"

#include <QProcess>
#include <QStandardPaths>

namespace formats_test {

namespace {

// The result is empty when the program is not found, which both callers test for.
std::string Find(const std::string& name) {
  return QStandardPaths::findExecutable(QString::fromStdString(name)).toStdString();
}

}  // namespace

std::optional<Bytes> NetpbmRgba(const std::string& converter, const std::string& path) {
  const std::string tool = Find(converter);
  if (tool.empty()) return std::nullopt;
  QProcess decode;
  decode.start(QString::fromStdString(tool), {QString::fromStdString(path)});
  // The wait is limited to 30 seconds. The exit code means something only after a normal exit, so
  // the status is tested first.
  if (!decode.waitForFinished(30000) || decode.exitStatus() != QProcess::NormalExit || decode.exitCode() != 0)
    return std::nullopt;
  const QByteArray pnm = decode.readAllStandardOutput();
  if (pnm.isEmpty()) return std::nullopt;
  // The converter's any-map, widened to 8-bit RGBA by the other tool.
  const std::string between = TempPath("netpbm_out.pnm");
  WriteBytes(between, Bytes(pnm.begin(), pnm.end()));
  return ToolRgba(between);
}

::testing::AssertionResult NetpbmMatches(const std::string& converter, const std::string& path,
                                         const Bytes& expected, int tolerance) {
  // Missing tools count as success, so the tests still pass on machines without them.
  if (Find(converter).empty() || !ToolAvailable()) return ::testing::AssertionSuccess();
  const std::optional<Bytes> seen = NetpbmRgba(converter, path);
  // Both tools were found above, so an empty result here is reported as a failure to read.
  if (!seen) return ::testing::AssertionFailure() << converter << " cannot read " << path;
  if (seen->size() != expected.size())
    return ::testing::AssertionFailure() << converter << " gives " << seen->size() << " bytes, not " << expected.size();
  size_t at = 0;
  const int d = MaxChannelDifference(*seen, expected, false, &at);
  if (d > tolerance) return ::testing::AssertionFailure() << converter << " sees a difference of " << d << " at pixel " << at;
  return ::testing::AssertionSuccess();
}

}  // namespace formats_test
