# file: window/program.cpp
# what: --version names Kivo_Pro in either program
s/std::printf("%s %s\\n", ProgramIdentity(buildVariant)\.Name, kProjectVersion);/std::printf("%s %s\\n", "Kivo_Pro", kProjectVersion);/
