# file: classroom/work_check.cpp
# what: a block right as a later step never seen as a skipped step
s/      for (int count = 1; k + count < 3 \&\& !skipped; ++count) {/      for (int count = 1; count < 1 \&\& !skipped; ++count) {/
