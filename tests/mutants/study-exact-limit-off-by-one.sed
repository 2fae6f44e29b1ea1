# file: study/exact_number.cpp
# what: a cell of exactly 5000 digits ("1e4999") is refused by the exact reference
s/if (ExactDigits(\*parts) > kLargestExactDigits)/if (ExactDigits(*parts) >= kLargestExactDigits)/
