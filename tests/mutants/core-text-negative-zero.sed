# file: core/number_text.cpp
# what: a negative zero is written "-0"
/^  if (value == 0) {$/{n;s/\*out++ = '0';/if (std::signbit(value)) *out++ = '-';\n    *out++ = '0';/}
