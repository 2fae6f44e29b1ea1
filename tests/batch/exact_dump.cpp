// Reads systems in gauss4's input format and prints the exact reference of
// each on one line, for the differential test against SymPy
// (exact_differential.py):
//   rank <TAB> determinant <TAB> 4 solution values <TAB> condition number
//   <TAB> condition number text <TAB> determinant text <TAB> 4 solution texts
// Exact values as full reduced fractions; "-" where a value does not exist.
//
//   exact_dump SEPARATOR FILE
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

#include "batch/system_reader.h"
#include "cli/driver.h"
#include "study/exact_number.h"
#include "study/exact_reference.h"

int main(int argc, char** argv) {
  using namespace gauss::batch;
  if (argc != 3) {
    std::cerr << "usage: exact_dump SEPARATOR FILE\n";
    return 2;
  }
  const auto separator = gauss::TDecimalSeparator::FromUtf8(argv[1]);
  const int fd = ::open(argv[2], O_RDONLY | O_CLOEXEC);
  if (!separator || fd < 0) {
    std::cerr << "exact_dump: bad separator or file\n";
    return 2;
  }
  TFileSource source(fd);
  TSystemReader reader(source, argv[2]);
  TSystemCells cells;
  std::string line;
  while (reader.Next(cells)) {
    TExactSystem system;
    bool valid = true;
    for (std::size_t i = 0; i < 4 && valid; ++i) {
      for (std::size_t j = 0; j < 5 && valid; ++j) {
        const std::optional<mpq_class> value = ReadExactNumber(cells[i][j], *separator);
        if (!value) {
          valid = false;
        } else if (j < 4) {
          system.Matrix[i][j] = *value;
        } else {
          system.RightSide[i] = *value;
        }
      }
    }
    if (!valid) {
      std::cout << "invalid\n";
      continue;
    }
    const TExactAnalysis analysis = AnalyseExactly(system);
    line = std::to_string(analysis.Rank);
    line += '\t';
    line += analysis.Determinant.get_str();
    for (std::size_t i = 0; i < 4; ++i) {
      line += '\t';
      line += analysis.Solution ? (*analysis.Solution)[i].get_str() : "-";
    }
    line += '\t';
    line += analysis.ConditionNumber ? analysis.ConditionNumber->get_str() : "-";
    line += '\t';
    line += ConditionNumberText(analysis, *separator);
    line += '\t';
    line += ExactText(analysis.Determinant, *separator);
    for (std::size_t i = 0; i < 4; ++i) {
      line += '\t';
      line += analysis.Solution ? ExactText((*analysis.Solution)[i], *separator) : "-";
    }
    line += '\n';
    std::cout << line;
  }
  ::close(fd);
  return 0;
}
