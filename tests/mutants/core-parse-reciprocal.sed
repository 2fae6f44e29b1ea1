# file: core/number_text.cpp
# what: dividing by a factor is multiplying by its rounded reciprocal
s/n > 0 ? v \* factor : v \/ factor/n > 0 ? v * factor : v * (TExtended(1.0) \/ factor)/
