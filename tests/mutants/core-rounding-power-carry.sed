# file: core/decimal_rounding.cpp
# what: a rounding up to 10^18 is not carried into the exponent
s/if (digits == kBeyondGuarded) {/if (digits == kBeyondGuarded + 1) {/
