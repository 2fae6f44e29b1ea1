# file: classroom/points.cpp
# what: "4 bodů" instead of "4 body"
s/  if (whole >= 2 \&\& whole <= 4) return number + " body";/  if (whole >= 2 \&\& whole < 4) return number + " body";/
