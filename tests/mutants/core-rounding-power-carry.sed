# file: core/decimal_rounding.cpp
# what: a rounding up to 10^18 is not carried into the exponent
# equivalent: unreachable: a rounded integer of 10^18 needs a double within 5E-19 (relative) below a power of ten, and from 1E-15 to 1E18 there is none (10^0 to 10^18 are exact doubles, and the doubles nearest 10^-1 to 10^-15 are all at least 1.1E-18 away, worked with exact fractions)
s/if (digits == kBeyondGuarded) {/if (digits == kBeyondGuarded + 1) {/
