#pragma once
#include <QFont>
#include <QString>
#include <vector>

// The credits frame each section's title between two rows of asterisks:
//   **************************************
//   *              制作人员              *
//   **************************************
// The blanks of the title line suit a face whose characters are one or two columns wide.
// In a proportional face they are measured anew, so that the title line ends where the
// row above it ends (to within half a blank) with the title in the middle.
std::vector<QString> FitCreditFrames(std::vector<QString> lines, const QFont& font);
