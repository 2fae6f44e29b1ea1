# file: batch/system_reader.cpp
# what: a line one byte longer than the limit is accepted
s/if (count > maxLineBytes_ - size) {/if (count > maxLineBytes_ - size + 1) {/
