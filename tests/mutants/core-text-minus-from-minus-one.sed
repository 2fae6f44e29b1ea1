# file: core/number_text.cpp
# what: values between -1 and 0 get no minus
s/if (value < 0) \*out++ = '-';/if (value <= -1) *out++ = '-';/
