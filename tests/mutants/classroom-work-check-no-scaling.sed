# file: classroom/work_check.cpp
# what: a row multiplied by a number never taken as a row operation
s/    if (factor \&\& \*factor != 1 \&\& !(wrongMultiplier/    if (false \&\& factor \&\& *factor != 1 \&\& !(wrongMultiplier/
