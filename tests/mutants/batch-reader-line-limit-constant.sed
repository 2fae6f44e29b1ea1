# file: batch/system_reader.h
# what: the default limit on a line is 64 MiB instead of 128 MiB
s/kMaxLineBytes = std::size_t{128} << 20;/kMaxLineBytes = std::size_t{64} << 20;/
