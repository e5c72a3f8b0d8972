/*
 * Runs the linked tests under a QApplication, then removes the temporary folder without letting a
 * failed removal change the exit code.
 */
#include <QApplication>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/vector_state.h"
#include "support/test_environment.h"

int main(int argc, char** argv) {
  // Comes before QApplication, which reads QT_QPA_PLATFORM when constructed.
  test::SetUpTestEnvironment();
  QApplication app(argc, argv);
  ClearUpperVectorState();
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(test::TempDir(), ec);
  return rc;
}
