# file: app/ternova.cpp
# what: Ternova is built as Kivo_Pro
s/BuildVariant = gauss::TSolverVariant::svTernova;/BuildVariant = gauss::TSolverVariant::svKivoPro;/
