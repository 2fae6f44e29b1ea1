# file: app/gauss4.cpp
# what: --version prints the program's name without the version
s/std::string("gauss4 ") + gauss::kProjectVersion/std::string("gauss4")/
