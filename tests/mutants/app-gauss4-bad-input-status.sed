# file: app/gauss4.cpp
# what: unreadable input exits with 1
/std::cerr << "gauss4: " << \*failure/{n;s/kExitBadInput/kExitSystemError/}
