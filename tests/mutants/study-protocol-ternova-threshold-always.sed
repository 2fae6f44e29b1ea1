# file: study/protocol.cpp
# what: Ternova's last-pivot stop always blamed on the threshold
s/  if (!zero \&\& variant == TSolverVariant::svTernova) {/  if ((zero || !zero) \&\& variant == TSolverVariant::svTernova) {/
